// Arbitrary bytes written as a stored file in a private temporary directory, then loaded through
// the file store the way the client loads it: nothing may crash, a file that does not read is set
// aside (never more than the store keeps), and a record that loads saves and loads back the same.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/data/record.h"
#include "game/core/load_save_manager.h"
#include "game/player/player_records.h"
#include "game/worlds/world_records.h"

namespace fs = std::filesystem;

namespace {

struct Store {
    Store() {
        engine::Log::SetEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "file-store-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        root = pattern;
        // Kept past the store's own destruction, for the clean-up at exit.
        static const std::string* const kRemoveAtExit = new std::string(root.string());
        std::atexit([] {
            std::error_code error;
            fs::remove_all(*kRemoveAtExit, error);
        });
        engine::Settings::Set("dataDir", (root / "data").string());
        store = engine::GameObject::Create("store")->AddComponent<LoadSaveManager>();
        store->Save("pcd.dat", PlayerCredentials{});  // makes both directories as the client does
    }
    static Store& Instance() {
        static Store instance;
        return instance;
    }

    template <class T>
    void Feed(const std::string& name, std::string_view bytes) {
        auto path = store->PathOf(name);
        if (!path) std::abort();
        std::ofstream(*path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
        auto record = store->Load<T>(name);
        if (record) {
            std::string written = engine::WriteFile(*record);
            store->Save(name, *record);
            auto again = store->Load<T>(name);
            if (!again || engine::WriteFile(*again) != written) std::abort();
        } else if (fs::exists(*path)) {
            std::abort();  // what does not load is set aside, not left in place
        }
        std::size_t copies = 0;
        for (const auto& entry : fs::directory_iterator(path->parent_path()))
            if (entry.path().filename().string().rfind(name + ".unreadable", 0) == 0) ++copies;
        if (copies > LoadSaveManager::kSetAsideCopiesKept) std::abort();
        store->Delete(name);
    }

    fs::path root;
    engine::App app;
    LoadSaveManager* store = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& s = Store::Instance();
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    s.Feed<PlayerLocalData>("pld.dat", bytes);
    s.Feed<PlayerCredentials>("pcd.dat", bytes);
    s.Feed<WorldTemplate>("wsd.dat", bytes);  // a deep record, as the world layer keeps
    return 0;
}
