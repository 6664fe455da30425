#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/data/record.h"

// A table of reply texts, each read into a fresh record and checked.
template <class T>
struct ReplyCase {
    const char* name;
    const char* text;
    std::function<void(const T&)> check;
};

template <class T>
void ExpectReplies(const std::vector<ReplyCase<T>>& cases, const engine::ReadOptions& options = {}) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = engine::ReadRecord<T>(c.text, options);
        if (!record) {
            ADD_FAILURE() << "not read";
            continue;
        }
        c.check(*record);
    }
}
