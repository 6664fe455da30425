#pragma once
#include <algorithm>
#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

// What a stand-in kit keeps of the calls it was given: the newest kLimit, oldest first. A kit
// records every call for tests and for the log of a run; kept whole, a long session would grow
// without bound.
template <class T>
class CallTail {
public:
    static constexpr std::size_t kLimit = 256;
    using value_type = T;
    using const_iterator = typename std::deque<T>::const_iterator;
    using iterator = const_iterator;

    void push_back(T call) {
        calls_.push_back(std::move(call));
        if (calls_.size() > kLimit) calls_.pop_front();
    }
    template <class... Args>
    void emplace_back(Args&&... args) {
        push_back(T(std::forward<Args>(args)...));
    }

    const_iterator begin() const { return calls_.begin(); }
    const_iterator end() const { return calls_.end(); }
    std::size_t size() const { return calls_.size(); }
    bool empty() const { return calls_.empty(); }
    const T& front() const { return calls_.front(); }
    const T& back() const { return calls_.back(); }
    const T& operator[](std::size_t i) const { return calls_[i]; }
    const T& at(std::size_t i) const { return calls_.at(i); }
    bool operator==(const std::vector<T>& calls) const {
        return calls_.size() == calls.size() && std::equal(calls_.begin(), calls_.end(), calls.begin());
    }

private:
    std::deque<T> calls_;
};
