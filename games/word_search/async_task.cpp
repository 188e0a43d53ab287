// The worker thread behind AsyncTask and the polling that hands its result to the main thread.
#include "games/word_search/async_task.h"

#include <exception>
#include <system_error>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"

namespace WordSearch {

AsyncTask* AsyncTask::Start(std::any inData, Task task, Callback onFinishedCallback) {
    engine::World* world = engine::World::current();
    if (!world) {
        engine::Log::error("[AsyncTask] No running world to deliver the result to.");
        return nullptr;
    }
    engine::SceneObject* object = world->createObject("AsyncTask");
    auto* asyncTask = object->addComponent<AsyncTask>();
    asyncTask->Run(std::move(inData), std::move(task), std::move(onFinishedCallback));
    return asyncTask;
}

void AsyncTask::Run(std::any data, Task task, Callback callback) {
    onFinishedCallback = std::move(callback);
    taskInfo = std::make_shared<TaskInfo>();
    // The thread owns its input and a reference to the record; nothing else is shared.
    auto work = [info = taskInfo, task = std::move(task), in = std::move(data)]() mutable {
        try {
            info->setOutData(task(std::move(in)));
        } catch (const std::exception& e) {
            engine::Log::error("[AsyncTask] The task failed: ", e.what());
            info->setOutData({});
        } catch (...) {
            engine::Log::error("[AsyncTask] The task failed.");
            info->setOutData({});
        }
        info->setIsDone(true);
    };
    try {
        std::thread(std::move(work)).detach();
    } catch (const std::system_error& e) {
        // Out of threads (low memory on a phone): the caller still hears back once, with
        // nothing, next frame, instead of an exception escaping into the frame loop.
        engine::Log::error("[AsyncTask] Could not start a worker thread: ", e.what());
        taskInfo->setIsDone(true);
    }
}

void AsyncTask::update() {
    if (!taskInfo || !taskInfo->IsDone()) return;
    // Release the record first, so this runs once even if the callback throws or re-enters.
    std::shared_ptr<TaskInfo> info = std::move(taskInfo);
    world().destroy(&object());
    if (onFinishedCallback) onFinishedCallback(std::move(info->OutData()));
}

}  // namespace WordSearch
