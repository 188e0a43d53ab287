// Runs one task on a worker thread and hands its result back on the main thread, one frame later.
#pragma once

#include <any>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/component.h"

namespace WordSearch {

// The completion record the worker and the main thread share. OutData is written before the
// done flag is raised under the lock, and read only after the flag was seen raised, so the lock
// publishes the result.
class TaskInfo {
  public:
    bool IsDone() const {
        std::lock_guard lock(isDoneLock);
        return isDone;
    }
    void setIsDone(bool done) {
        std::lock_guard lock(isDoneLock);
        isDone = done;
    }
    const std::any& OutData() const { return outData; }
    std::any& OutData() { return outData; }
    void setOutData(std::any data) { outData = std::move(data); }

  private:
    bool isDone = false;
    mutable std::mutex isDoneLock;
    std::any outData;
};

class AsyncTask : public engine::Component {
  public:
    using Task = std::function<std::any(std::any)>;
    using Callback = std::function<void(std::any)>;

    // Creates a scene object "AsyncTask" in the running world and runs the task from it.
    // Returns nullptr (and logs why) when no world is running.
    static AsyncTask* Start(std::any inData, Task task, Callback onFinishedCallback);

    // Starts a new thread computing task(data). A task that throws ends with an empty result.
    void Run(std::any data, Task task, Callback onFinishedCallback);

    // Polls once a frame; on completion calls back and destroys its own object.
    void update() override;
    std::string typeName() const override { return "AsyncTask"; }

    // Shared with the worker, which keeps its own reference: when the scene goes first, the
    // worker still finishes into a record nobody reads.
    std::shared_ptr<TaskInfo> taskInfo;
    Callback onFinishedCallback;
};

}  // namespace WordSearch
