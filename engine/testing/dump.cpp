// The headless dump as JSON.
#include "engine/testing/dump.h"

#include <nlohmann/json.hpp>

#include "engine/core/files.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

using nlohmann::json;

json toJson(const Description::Value& v) {
    return std::visit([](const auto& x) -> json { return x; }, v);
}

void dumpObject(const SceneObject& o, json& out) {
    json e;
    e["path"] = o.path();
    e["active"] = o.activeSelf();
    e["activeInHierarchy"] = o.activeInHierarchy();
    const Vec3 p = o.transform().position();
    e["position"] = {p.x, p.y, p.z};
    if (!o.tag().empty()) e["tag"] = o.tag();
    json comps = json::array();
    for (const auto& c : o.components()) {
        const std::string type = c->typeName();
        comps.push_back(type);
        Description d;
        c->describeFields(d);
        for (const auto& [key, value] : d.fields()) {
            // Widgets' fields stand flat on the object; a second component with the same key
            // is told apart by its type.
            const std::string k = e.contains(key) ? type + "." + key : key;
            e[k] = toJson(value);
        }
    }
    e["components"] = std::move(comps);
    out.push_back(std::move(e));
    for (const auto& ch : o.children()) dumpObject(*ch, out);
}

}  // namespace

std::string dumpWorldJson(World& world) {
    json doc;
    doc["scene"] = world.activeSceneName();
    doc["frame"] = world.frameCount();
    doc["time"] = world.time();
    json objects = json::array();
    for (const auto& r : world.roots()) dumpObject(*r, objects);
    doc["objects"] = std::move(objects);

    json log = json::array();
    for (const auto& l : Log::captured())
        log.push_back({{"level", toString(l.level)}, {"text", l.text}});
    doc["log"] = std::move(log);

    json events = json::array();
    for (const auto& ev : world.services().analytics->events())
        events.push_back({{"time", ev.timeSeconds},
                          {"event", ev.name},
                          {"parameter", ev.parameter},
                          {"value", ev.value}});
    doc["analytics"] = std::move(events);

    doc["settings"] = json::parse(world.settings().toJson(), nullptr, false);

    for (const auto& s : world.systems()) {
        const std::string key = s->dumpKey();
        if (key.empty()) continue;
        json section = json::parse(s->dumpJson(), nullptr, false);
        doc[key] = section.is_discarded() ? json() : std::move(section);
    }
    // Names, texts and log lines carry outside input (word files, script paths): a byte that
    // is not UTF-8 becomes U+FFFD instead of throwing out of the run.
    return doc.dump(2, ' ', false, json::error_handler_t::replace);
}

bool writeWorldDump(World& world, const std::filesystem::path& file) {
    return writeOutputFile(file, dumpWorldJson(world) + "\n");
}

}  // namespace engine
