// Runs one task on a worker thread and hands its result back on the main thread, one frame later.
#pragma once

#include <any>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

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
        {
            std::lock_guard lock(isDoneLock);
            isDone = done;
        }
        doneSignal.notify_all();
    }
    // Waits at most `budget` for the done flag; whether it was raised.
    bool waitDone(std::chrono::milliseconds budget) const {
        std::unique_lock lock(isDoneLock);
        return doneSignal.wait_for(lock, budget, [this] { return isDone; });
    }
    const std::any& OutData() const { return outData; }
    std::any& OutData() { return outData; }
    void setOutData(std::any data) { outData = std::move(data); }

  private:
    bool isDone = false;
    mutable std::mutex isDoneLock;
    mutable std::condition_variable doneSignal;
    std::any outData;
};

class AsyncTask : public engine::Component {
  public:
    using Task = std::function<std::any(std::any)>;
    // A task that looks at its stop token now and then, so it can end early at a scene change
    // or at quit.
    using StoppableTask = std::function<std::any(std::any, std::stop_token)>;
    using Callback = std::function<void(std::any)>;

    // How long the end of the task's object (a scene change, quit) waits for a worker that is
    // still running, after asking it to stop.
    static constexpr std::chrono::milliseconds kDefaultStopBudget{2000};
    // When set, the first poll waits for the worker (up to waitBudget), so the result always
    // arrives the frame after the start: a headless run with a seed then replays frame for
    // frame, however busy the machine. The game itself never waits.
    static inline bool waitForResult = false;
    static constexpr std::chrono::milliseconds waitBudget{10000};

    // Creates a scene object "AsyncTask" in the running world and runs the task from it.
    // Returns nullptr (and logs why) when no world is running.
    static AsyncTask* Start(std::any inData, Task task, Callback onFinishedCallback);
    static AsyncTask* Start(std::any inData, StoppableTask task, Callback onFinishedCallback,
                            std::chrono::milliseconds stopBudget = kDefaultStopBudget);

    AsyncTask() = default;
    ~AsyncTask() override;

    // Starts a new thread computing task(data). A task that throws ends with an empty result.
    void Run(std::any data, Task task, Callback onFinishedCallback);
    void Run(std::any data, StoppableTask task, Callback onFinishedCallback);

    // Polls once a frame; on completion calls back and destroys its own object.
    void update() override;
    // A worker still running is asked to stop and joined; one that does not end within the
    // stop budget is left to finish into its record (a warning line), never waited on forever.
    void onDestroy() override { stopWorker(); }
    std::string typeName() const override { return "AsyncTask"; }

    // Shared with the worker, which keeps its own reference: when the scene goes first, the
    // worker still finishes into a record nobody reads.
    std::shared_ptr<TaskInfo> taskInfo;
    Callback onFinishedCallback;
    std::chrono::milliseconds stopBudget = kDefaultStopBudget;

  private:
    void stopWorker();

    std::thread worker_;
    std::stop_source stop_;
    std::shared_ptr<TaskInfo> record_;  // taskInfo is handed over on delivery; this stays
};

}  // namespace WordSearch
