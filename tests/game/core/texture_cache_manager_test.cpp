/*
 * Checks how TextureCacheManager turns an address into a picture on an Image or SpriteRenderer,
 * mostly over a fake transport that records requests and plays back queued replies. A cached
 * address is served inside the call; a new one goes through the loading queue and needs App frames
 * before its callback runs. Pictures are told apart by their width, so a test can see which
 * download reached which target. The last test swaps in the curl transport and a local server to
 * watch a transfer being stopped midway.
 */
#include "game/core/texture_cache_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/net/curl_http_transport.h"
#include "engine/net/fake_http_transport.h"
#include "tests/support/net/loopback_server.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wuseless-cast"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

using namespace engine;

namespace {

// A PNG of the given size.
std::string Png(int width, int height) {
    // Four bytes per pixel, all the same grey. The content is irrelevant because the tests look at
    // sizes.
    std::vector<unsigned char> pixels(static_cast<size_t>(width * height * 4), 0x80);
    std::string out;
    // The writer passes the encoded bytes to the callback, which appends them to `out` through the
    // context pointer, so it works for one piece or many. The last argument is the length of a row
    // in bytes.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                       static_cast<size_t>(size));
        },
        &out, width, height, 4, pixels.data(), width * 4);
    return out;
}

// Makes a texture without any PNG decoding. The buffer matches the size at four bytes per pixel,
// so 4 x 2 gives 32 zero bytes.
std::shared_ptr<Texture2D> MakeTexture(int width, int height) {
    auto texture = std::make_shared<Texture2D>();
    texture->width = width;
    texture->height = height;
    texture->rgba.assign(static_cast<size_t>(width * height * 4), 0);
    return texture;
}

class TextureCache : public ::testing::Test {
protected:
    // The current transport is shared by the whole process, so it is set before each test and
    // cleared afterwards; otherwise the fake would remain current for the next test.
    void SetUp() override { HttpTransport::SetCurrent(fake); }
    void TearDown() override { HttpTransport::SetCurrent(nullptr); }

    Image* NewImage(const std::string& name = "image") {
        auto* image = GameObject::Create(name)->AddComponent<Image>();
        // Each image starts with the 7 x 7 sprite. The downloads that should succeed are 1 to 3
        // wide, so a kept picture can't be mistaken for a loaded one.
        image->sprite = oldSprite;
        return image;
    }
    // Gives -1 when there is no sprite. A sprite that is set must have a texture, since that is
    // read without a check.
    static int Width(const Image* image) { return image->sprite ? image->sprite->texture->width : -1; }
    // Runs frames until no request is open and no loading task is active. Both are needed, as a
    // task may still have to handle an answer that has arrived. It relies on an ending task
    // passing its slot on, so that the count doesn't rest at zero while others wait. The result is
    // false after 5 seconds, so callers assert it.
    bool Settle() {
        return app.RunUntil(
            [&] { return fake->Pending() == 0 && cache->textureLoadingQueue->numActive == 0; }, 5.0);
    }

    App app;
    std::shared_ptr<FakeHttpTransport> fake = std::make_shared<FakeHttpTransport>();
    TextureCacheManager* cache = GameObject::Create("cache")->AddComponent<TextureCacheManager>();
    std::shared_ptr<Sprite> oldSprite = Sprite::Create(MakeTexture(7, 7), Rect(0, 0, 7, 7), {0, 0});
};

TEST_F(TextureCache, NewAddressesDownloadOneAfterAnotherInCallOrder) {
    const std::vector<std::string> urls = {"https://cdn.example/a.png", "https://cdn.example/b.png",
                                           "http://127.0.0.1:8080/c.png"};
    // Each reply is tied to its address and is i + 1 wide: a.png is 1, b.png is 2 and c.png is 3.
    for (int i = 0; i < 3; ++i) fake->Enqueue(FakeHttpTransport::Reply(200, Png(i + 1, 1)), urls[i]);
    std::vector<Image*> images;
    std::vector<std::string> events;
    for (int i = 0; i < 3; ++i) {
        images.push_back(NewImage());
        // The index is captured by value because the callback runs after the loop has moved on;
        // `images` and `events` outlive the frames below and can be captured by reference.
        cache->SetTextureForSprite(images[i], urls[i], [&, i](Image* target) {
            EXPECT_EQ(target, images[i]);
            EXPECT_EQ(Width(target), i + 1) << "its own picture is set before its callback";
            // Noting the request count at the moment of the callback shows the interleaving.
            // "callback 0 after 1 requests" means the second download had not been sent when the
            // first picture was delivered.
            events.push_back("callback " + std::to_string(i) + " after " +
                             std::to_string(fake->Requests().size()) + " requests");
        });
    }
    size_t mostPending = 0;
    ASSERT_TRUE(app.RunUntil(
        [&] {
            mostPending = std::max(mostPending, fake->Pending());
            return events.size() == 3;
        },
        5.0));
    EXPECT_EQ(mostPending, 1u);
    EXPECT_EQ(events, (std::vector<std::string>{"callback 0 after 1 requests", "callback 1 after 2 requests",
                                                "callback 2 after 3 requests"}));
    ASSERT_EQ(fake->Requests().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const auto& request = fake->Requests()[static_cast<size_t>(i)];
        EXPECT_EQ(request.url, urls[static_cast<size_t>(i)]);
        EXPECT_EQ(request.method, "GET");
        EXPECT_EQ(request.headers, (HttpHeaders{{"Accept", "image/*"}}));
    }
}

TEST_F(TextureCache, CachedAddressSetsAWholeTexturePictureBeforeReturning) {
    auto texture = MakeTexture(4, 2);
    // Seeding the cache by hand lets both calls below finish without a transport reply.
    cache->AddTextureRef("https://cdn.example/p.png", texture);
    auto* image = NewImage();
    auto* renderer = GameObject::Create("renderer")->AddComponent<SpriteRenderer>();
    int calls = 0;
    cache->SetTextureForSprite(image, "https://cdn.example/p.png", [&](Image* target) {
        EXPECT_EQ(target, image);
        ++calls;
    });
    cache->SetTextureForSprite(renderer, "https://cdn.example/p.png", [&](SpriteRenderer* target) {
        EXPECT_EQ(target, renderer);
        ++calls;
    });
    // No frame has run yet, so both callbacks must have been made inside the calls.
    EXPECT_EQ(calls, 2);
    for (const auto& sprite : {image->sprite, renderer->sprite}) {
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->texture, texture);
        // The sprite covers the full 4 x 2 texture and has its pivot in the centre.
        EXPECT_EQ(sprite->rect, Rect(0, 0, 4, 2));
        EXPECT_EQ(sprite->pivot, Vector2(0.5f, 0.5f));
    }
    EXPECT_TRUE(fake->Requests().empty());
}

TEST_F(TextureCache, PrecacheDownloadsOnlyWhatIsNotCached) {
    fake->Enqueue(FakeHttpTransport::Reply(200, Png(2, 2)));
    cache->PrecacheTexture("https://cdn.example/p.png");
    ASSERT_TRUE(Settle());
    ASSERT_NE(cache->FindTexture("https://cdn.example/p.png"), nullptr);
    cache->PrecacheTexture("https://cdn.example/p.png");
    // A second download would need frames to show up, so some are run before the count is checked.
    app.RunFrames(3);
    EXPECT_EQ(fake->Requests().size(), 1u);
}

TEST_F(TextureCache, AnAnswerAtTheSizeLimitStillLoads) {
    std::string body = Png(2, 2);
    // Zero bytes after the end of the PNG bring the body to exactly MaxImageBytes. The limit is
    // therefore inclusive, and the padding doesn't stop the picture from decoding.
    body.resize(TextureCacheManager::MaxImageBytes, '\0');
    fake->Enqueue(FakeHttpTransport::Reply(200, body));
    cache->PrecacheTexture("https://cdn.example/limit.png");
    ASSERT_TRUE(Settle());
    EXPECT_NE(cache->FindTexture("https://cdn.example/limit.png"), nullptr);
}

TEST_F(TextureCache, AddTextureRefKeepsTheFirstTexture) {
    auto first = MakeTexture(1, 1);
    cache->AddTextureRef("https://cdn.example/p.png", first);
    cache->AddTextureRef("https://cdn.example/p.png", MakeTexture(2, 2));
    // Comparing pointers shows that the second call left the entry alone.
    EXPECT_EQ(cache->FindTexture("https://cdn.example/p.png"), first);
}

// One way for a load to fail. `what` labels the trace and also goes into the address of the good
// picture that follows.
struct FailingCase {
    const char* what;
    std::string url;
    std::optional<HttpResponse> answer;  // none: refused without a request
};

// A failed load keeps the picture, calls back, caches nothing and never holds up the next picture;
// a later call for the same address tries again.
TEST_F(TextureCache, AFailedLoadKeepsThePictureAndTheQueueMoving) {
    // "too-large" is a valid PNG followed by MaxImageBytes zeros, so it is over the limit by the
    // length of the PNG, and "too-wide" is one pixel over the side limit. Both would decode if the
    // limits were not applied. The last three have no reply because their addresses are turned
    // down before any request.
    const std::vector<FailingCase> cases = {
        {"not-found", "https://cdn.example/404.png", FakeHttpTransport::Reply(404, "missing")},
        {"dropped", "https://cdn.example/drop.png", FakeHttpTransport::Dropped("stalled")},
        {"garbage", "https://cdn.example/junk.png", FakeHttpTransport::Reply(200, "not a picture at all")},
        {"too-large", "https://cdn.example/big.png",
         FakeHttpTransport::Reply(200, Png(1, 1) + std::string(TextureCacheManager::MaxImageBytes, '\0'))},
        {"too-wide", "https://cdn.example/wide.png",
         FakeHttpTransport::Reply(200, Png(TextureCacheManager::MaxImageSide + 1, 1))},
        {"plain-http", "http://cdn.example/a.png", std::nullopt},
        {"no-scheme", "cdn.example/a.png", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fake->ClearRequests();
        // The cache lives on through the loop, so each case needs a fresh good address. A repeated
        // one would be served from the cache and send no request.
        const std::string good = "https://cdn.example/after-" + std::string(c.what) + ".png";
        if (c.answer) fake->Enqueue(*c.answer, c.url);
        fake->Enqueue(FakeHttpTransport::Reply(200, Png(3, 3)), good);
        auto* bad = NewImage();
        auto* next = NewImage();
        std::vector<Image*> called;
        cache->SetTextureForSprite(bad, c.url, [&](Image* target) { called.push_back(target); });
        cache->SetTextureForSprite(next, good, [&](Image* target) { called.push_back(target); });
        ASSERT_TRUE(app.RunUntil([&] { return called.size() == 2; }, 5.0));
        // The order holds even for an address that is refused without a request: its callback
        // still comes before that of the next picture.
        EXPECT_EQ(called, (std::vector<Image*>{bad, next}));
        EXPECT_EQ(bad->sprite, oldSprite);
        EXPECT_EQ(Width(next), 3);
        EXPECT_EQ(cache->FindTexture(c.url), nullptr);
        // "never" occurs in none of the addresses used here, so the empty case counts zero
        // requests. In total there are two requests when the bad address was fetched, and one when
        // just the good picture was.
        EXPECT_EQ(fake->CountRequests(c.url.empty() ? "never" : c.url), c.answer ? 1u : 0u);
        EXPECT_EQ(fake->Requests().size(), c.answer ? 2u : 1u);

        if (c.answer) {
            // The same address now gets a valid reply. The count rising from 1 to 2 shows that the
            // failure was not remembered, and width 1 that the new picture replaced the old one.
            fake->Enqueue(FakeHttpTransport::Reply(200, Png(1, 1)), c.url);
            cache->SetTextureForSprite(bad, c.url);
            ASSERT_TRUE(Settle());
            EXPECT_EQ(fake->CountRequests(c.url), 2u);
            EXPECT_EQ(Width(bad), 1);
        }
    }
}

TEST(TextureCacheAddress, OnlyHttpsOrLoopbackHttpIsFetched) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://cdn.example/a.png", true},
        {"HTTPS://cdn.example/a.png?size=64", true},
        {"http://127.0.0.1:8080/a.png", true},
        {"http://localhost/a.png", true},
        {"http://LocalHost:9000/a.png", true},
        {"http://[::1]:8080/a.png", true},
        {"http://cdn.example/a.png", false},
        {"http://localhost@cdn.example/a.png", false},
        {"http://127.0.0.1.cdn.example/a.png", false},
        {"http://localhost.cdn.example/a.png", false},
        {"ftp://cdn.example/a.png", false},
        {"file:///etc/passwd", false},
        {"//cdn.example/a.png", false},
        {"https://cdn.example/a b.png", false},
        {"", false},
    };
    for (const auto& [url, fetched] : cases)
        EXPECT_EQ(TextureCacheManager::IsFetchableAddress(url), fetched) << url;
}

TEST_F(TextureCache, TwoCallsBeforeTheFirstDownloadEndedBothDownloadAndTheFirstTextureStays) {
    const std::string url = "https://cdn.example/twice.png";
    // Different widths under one address reveal which download ended up in the cache.
    fake->Enqueue(FakeHttpTransport::Reply(200, Png(1, 1)), url);
    fake->Enqueue(FakeHttpTransport::Reply(200, Png(2, 2)), url);
    auto* first = NewImage();
    auto* second = NewImage();
    cache->SetTextureForSprite(first, url);
    // Nothing is cached yet at this point, so this call queues a download of its own. Its request
    // is still sent although the first texture is stored by then.
    cache->SetTextureForSprite(second, url);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(fake->CountRequests(url), 2u);
    EXPECT_EQ(cache->FindTexture(url)->width, 1);
    EXPECT_EQ(Width(first), 1);
    // The second target gets the cached texture of width 1, not the one of width 2 it downloaded,
    // so both targets share one texture.
    EXPECT_EQ(Width(second), 1);
}

TEST_F(TextureCache, ADestroyedTargetIsSkippedButCalledBack) {
    const std::string url = "https://cdn.example/r.png";
    // Holding the answer back for some polls keeps the download open while the target is
    // destroyed.
    fake->Enqueue(FakeHttpTransport::Answer(FakeHttpTransport::Reply(200, Png(2, 2))).For(url).AfterPolls(3));
    auto* renderer = GameObject::Create("renderer")->AddComponent<SpriteRenderer>();
    // The optional separates "not called yet" from "called with a null target".
    std::optional<SpriteRenderer*> received;
    cache->SetTextureForSprite(renderer, url, [&](SpriteRenderer* target) { received = target; });
    Destroy(renderer->gameObject());
    ASSERT_TRUE(app.RunUntil([&] { return received.has_value(); }, 5.0));
    EXPECT_EQ(*received, nullptr);
    // The download is not wasted: its texture is cached although nothing was left to show it.
    EXPECT_NE(cache->FindTexture(url), nullptr);
}

TEST_F(TextureCache, DisablingDropsTheCacheAndTheWaitingDownloads) {
    cache->AddTextureRef("https://cdn.example/kept.png", MakeTexture(1, 1));
    // The replies are matched by a part of the address, here the file name without its ending.
    fake->Enqueue(FakeHttpTransport::Reply(200, Png(1, 1)), "running");
    fake->Enqueue(FakeHttpTransport::Reply(200, Png(1, 1)), "waiting");
    cache->PrecacheTexture("https://cdn.example/running.png");
    cache->PrecacheTexture("https://cdn.example/waiting.png");
    // With one download at a time, the second address is still waiting when the component is
    // disabled. Enabling it again must bring back neither that task nor the cached texture.
    cache->SetEnabled(false);
    cache->SetEnabled(true);
    EXPECT_EQ(cache->FindTexture("https://cdn.example/kept.png"), nullptr);
    app.RunFrames(10);
    EXPECT_EQ(fake->CountRequests("waiting"), 0u);
    EXPECT_EQ(cache->textureLoadingQueue->numActive, 0u);

    auto* image = NewImage();
    bool called = false;
    fake->Enqueue(FakeHttpTransport::Reply(200, Png(2, 2)), "kept");
    cache->SetTextureForSprite(image, "https://cdn.example/kept.png", [&](Image*) { called = true; });
    // A cached address calls back before SetTextureForSprite returns, so a callback still
    // outstanding here proves the entry is gone.
    EXPECT_FALSE(called) << "downloaded again, not served from the old cache";
    ASSERT_TRUE(app.RunUntil([&] { return called; }, 5.0));
    EXPECT_EQ(Width(image), 2);
}

#if VARNELS_LOOPBACK_SERVER
// Over the real transport a huge answer is cut off at the limit while it arrives, rather than
// buffered whole and refused afterwards.
TEST(TextureCacheDownload, AHugeAnswerIsCutOffAtTheLimitAndThePictureBehindItStillLoads) {
    // Atomic because the server's handler adds to it on another thread while the test reads it.
    std::atomic<size_t> served{0};
    testsupport::LoopbackServer server;
    server.Routes().Get("/huge.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("image/png", [&](size_t, httplib::DataSink& sink) {
            static const std::string chunk(64 * 1024, 'x');
            // A backstop for a client that never hangs up. 300 MiB is 4800 chunks of 64 KiB, and
            // as the test is "greater than", one more chunk goes out before it stops. Normally the
            // failed write on the next line ends the transfer first.
            if (server.Stopping() || served > 300u * 1024u * 1024u) return false;
            if (!sink.write(chunk.data(), chunk.size())) return false;
            served += chunk.size();
            return true;
        });
    });
    std::string small = Png(3, 3);
    server.Routes().Get("/small.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(small, "image/png");
    });
    ASSERT_TRUE(server.Start());
    auto curl = std::make_shared<CurlHttpTransport>();
    HttpTransport::SetCurrent(curl);
    {
        // The inner scope destroys the App while the curl transport is still current; the
        // transport is cleared after that.
        App app;
        auto* cache = GameObject::Create("cache")->AddComponent<TextureCacheManager>();
        auto* first = GameObject::Create("first")->AddComponent<Image>();
        auto* second = GameObject::Create("second")->AddComponent<Image>();
        int called = 0;
        cache->SetTextureForSprite(first, server.BaseUrl() + "/huge.png", [&](Image*) { ++called; });
        cache->SetTextureForSprite(second, server.BaseUrl() + "/small.png", [&](Image*) { ++called; });
        // The transfer runs in real time, so the loop is bound by the wall clock and sleeps
        // between frames to let the server and the network get on. If 20 seconds pass, the
        // callback count below fails instead of the test hanging.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (called < 2 && std::chrono::steady_clock::now() < deadline) {
            app.RunFrame(1.0 / 60.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(called, 2);
        // These images start without a sprite, so a failed load leaves null here.
        EXPECT_EQ(first->sprite, nullptr);
        EXPECT_EQ(cache->FindTexture(server.BaseUrl() + "/huge.png"), nullptr);
        ASSERT_NE(second->sprite, nullptr);
        EXPECT_EQ(second->sprite->texture->width, 3);
        // Counts what the server wrote, which can run ahead of what the client read because of
        // socket buffers. The bound leaves room for that and is still far below the 300 MiB a full
        // transfer would reach.
        EXPECT_LT(served.load(), 64u * 1024u * 1024u) << "the download went on past the limit";
    }
    HttpTransport::SetCurrent(nullptr);
}
#endif

}  // namespace
