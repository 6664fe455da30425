/*
 * Raises events with component methods and plain functions subscribed and checks who is called and
 * in what order. Subscribers append to one global list that the fixture clears before each test. A
 * component method is identified by its object and method together, a plain function by the token
 * that Add returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/event.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Listener : public Component {
public:
    std::string id;
    void OnPing(int v) { g_calls.push_back(id + ":" + std::to_string(v)); }
    void OnOther(int) { g_calls.push_back(id + ":other"); }
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    App app;
    Event<int> ev;
    Listener* Make(const std::string& id) {
        auto* l = GameObject::Create(id)->AddComponent<Listener>();
        l->id = id;
        return l;
    }
};

TEST_F(EventTest, SubscriptionOrderAndRemoveOneCopyByIdentity) {
    auto* a = Make("a");
    auto* b = Make("b");
    ev.Add(a, &Listener::OnPing);
    ev.Add(b, &Listener::OnPing);
    ev.Add(a, &Listener::OnPing);
    ev.Add(a, &Listener::OnOther);
    // Two equal subscriptions exist and one is removed, the later: a is still called before b.
    ev.Remove(a, &Listener::OnPing);
    ev.Raise(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a:1", "b:1", "a:other"}));
    ev.Remove(b, &Listener::OnOther);  // not subscribed: nothing changes
    EXPECT_EQ(ev.SubscriberCount(), 3u);
}

TEST_F(EventTest, RaiseWorksOnSnapshot) {
    auto* a = Make("a");
    // Declared first so that the callback can capture it by reference; it is filled in before the
    // first raise.
    Event<int>::Token later = 0;
    ev.Add([&](int) {
        g_calls.push_back("first");
        ev.Remove(later);
        ev.Add([](int) { g_calls.push_back("added during raise"); });
    });
    later = ev.Add([](int) { g_calls.push_back("removed during raise"); });
    ev.Add(a, &Listener::OnPing);
    ev.Raise(2);
    // The removed subscriber still gets this raise, because the list of receivers is fixed when it
    // begins.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "removed during raise", "a:2"}));
    g_calls.clear();
    ev.Raise(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first", "a:3", "added during raise"}))
        << "the one added in this raise waits for the next";
}

TEST_F(EventTest, SkipsSubscribersWhoseObjectIsGone) {
    auto* a = Make("a");
    auto* b = Make("b");
    ev.Add(a, &Listener::OnPing);
    ev.Add(b, &Listener::OnPing);
    // No Remove is called for a; the raise itself passes over it.
    DestroyImmediate(a->gameObject());
    ev.Raise(4);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:4"}));
    EXPECT_TRUE(ev.HasSubscribers());
    EXPECT_FALSE(Event<int>{}.HasSubscribers());
}

}  // namespace
