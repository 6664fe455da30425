// World map templates served to the client, read from the data folder or generated.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace backend {

struct WorldTemplateInfo {
    nlohmann::json layoutInfo;
    int breakables = 0;
    int unbreakables = 0;
};

class WorldTemplates {
public:
    // Reads <dataDir>/worlds/<world>/world_template.json (or <dataDir>/<world>/...);
    // generates world_0..world_2 when none is found.
    static WorldTemplates Load(const std::string& dataDir);
    static nlohmann::json GenerateTemplate(const std::string& worldId, int width, int height, int depth);

    const WorldTemplateInfo* Find(const std::string& worldId) const;
    // Worlds of the progress chain ("world_<n>", in order of n).
    const std::vector<std::string>& ChainWorldIds() const { return chain_; }
    bool Generated() const { return generated_; }
    std::size_t Count() const { return templates_.size(); }

    void Add(const std::string& worldId, nlohmann::json layoutInfo);

private:
    std::map<std::string, WorldTemplateInfo> templates_;
    std::vector<std::string> chain_;
    bool generated_ = false;
};

} // namespace backend
