// A component that writes its lifecycle calls into a shared journal, for order tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/scene_object.h"

// Each lifecycle callback of a Recorder appends one "label.event" line to a Journal that several
// recorders can share, so the order of lines is the order of calls across components.
struct Journal {
    std::vector<std::string> lines;
    void add(const std::string& s) { lines.push_back(s); }
    std::string joined() const {
        std::string out;
        for (const auto& l : lines) out += (out.empty() ? "" : " ") + l;
        return out;
    }
};

class Recorder : public engine::Component {
public:
    Recorder(Journal* j, std::string l) : journal(j), label(std::move(l)) {}
    Journal* journal = nullptr;
    std::string label;
    bool logUpdates = true;

    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override {
        if (logUpdates) note("update");
    }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        // The journal is borrowed and has to outlive the recorder, since destroy is noted too;
        // with a null journal nothing is recorded.
        if (journal) journal->add(label + "." + what);
    }
};
