// The worker thread behind AsyncTask, the polling that hands its result to the main thread, and
// the stop at a scene change or quit.
#include "games/word_search/async_task.h"

#include <exception>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace WordSearch {

namespace {
AsyncTask* makeTaskObject() {
    engine::World* world = engine::World::current();
    if (!world) {
        engine::Log::error("[AsyncTask] No running world to deliver the result to.");
        return nullptr;
    }
    return world->createObject("AsyncTask")->addComponent<AsyncTask>();
}
}  // namespace

AsyncTask* AsyncTask::Start(std::any inData, Task task, Callback onFinishedCallback) {
    AsyncTask* asyncTask = makeTaskObject();
    if (asyncTask)
        asyncTask->Run(std::move(inData), std::move(task), std::move(onFinishedCallback));
    return asyncTask;
}

AsyncTask* AsyncTask::Start(std::any inData, StoppableTask task, Callback onFinishedCallback,
                            std::chrono::milliseconds budget) {
    AsyncTask* asyncTask = makeTaskObject();
    if (!asyncTask) return nullptr;
    asyncTask->stopBudget = budget;
    asyncTask->Run(std::move(inData), std::move(task), std::move(onFinishedCallback));
    return asyncTask;
}

AsyncTask::~AsyncTask() {
    // A component that never reached onDestroy (its world ended oddly) must not leave a
    // joinable thread behind: that would end the process.
    stopWorker();
}

void AsyncTask::Run(std::any data, Task task, Callback callback) {
    Run(
        std::move(data),
        [task = std::move(task)](std::any in, std::stop_token) { return task(std::move(in)); },
        std::move(callback));
}

void AsyncTask::Run(std::any data, StoppableTask task, Callback callback) {
    onFinishedCallback = std::move(callback);
    taskInfo = std::make_shared<TaskInfo>();
    record_ = taskInfo;
    // The thread owns its input, a stop token and a reference to the record; nothing else is
    // shared.
    auto work = [info = taskInfo, task = std::move(task), in = std::move(data),
                 stop = stop_.get_token()]() mutable {
        try {
            info->setOutData(task(std::move(in), stop));
        } catch (const std::exception& e) {
            engine::Log::error("[AsyncTask] The task failed: ", e.what());
            info->setOutData({});
        } catch (...) {
            engine::Log::error("[AsyncTask] The task failed.");
            info->setOutData({});
        }
        info->setIsDone(true);
    };
#ifdef MINDORA_NO_THREADS
    // A build without threads makes the result here; it is still handed over next frame.
    work();
    return;
#endif
    try {
        worker_ = std::thread(work);  // a copy: a thread that cannot start leaves it with us
    } catch (const std::system_error& e) {
        // Out of threads (low memory on a phone): the task runs here instead, and its result
        // still arrives next frame, rather than an exception escaping into the frame loop or
        // the caller getting nothing (an empty board).
        engine::Log::warning("[AsyncTask] Could not start a worker thread (", e.what(),
                             "); running the task on this one.");
        work();
    }
}

void AsyncTask::update() {
    if (waitForResult && taskInfo && !taskInfo->IsDone()) taskInfo->waitDone(waitBudget);
    if (!taskInfo || !taskInfo->IsDone()) return;
    // Release the record first, so this runs once even if the callback throws or re-enters.
    std::shared_ptr<TaskInfo> info = std::move(taskInfo);
    world().destroy(&object());
    if (onFinishedCallback) onFinishedCallback(std::move(info->OutData()));
}

void AsyncTask::stopWorker() {
    if (!worker_.joinable()) return;
    stop_.request_stop();
    if (record_ && record_->waitDone(stopBudget)) {
        worker_.join();
        return;
    }
    engine::Log::warning("[AsyncTask] A worker did not stop within ", stopBudget.count(),
                         " ms; it finishes on its own into a record nobody reads.");
    worker_.detach();
}

}  // namespace WordSearch
