// The recording stand-ins of the services.
#include "engine/core/services.h"

#include "engine/core/clock.h"

namespace engine {

// Fills every slot, so a new Services can be used without null checks.
Services::Services()
    : adverts(std::make_unique<RecordingAdverts>()),
      analytics(std::make_unique<RecordingAnalytics>()),
      share(std::make_unique<RecordingShare>()),
      links(std::make_unique<RecordingLinks>()),
      app(std::make_unique<RecordingApp>()) {}
Services::~Services() = default;
// Moving transfers the pointers and leaves the source's slots null.
Services::Services(Services&&) noexcept = default;
Services& Services::operator=(Services&&) noexcept = default;

void RecordingAdverts::request(const std::string&, const std::vector<std::string>& testDevices) {
    ++requests_;
    // A new request discards an advert already loaded; finishLoading() must run again before
    // show() has an effect.
    requested_ = true;
    loaded_ = false;
    lastTestDevices_ = testDevices;
}

void RecordingAdverts::show() {
    if (!loaded_) return;
    ++shows_;
    // Clearing both flags makes an advert single-use: finishLoading() copies requested_, so it
    // cannot reload one without a new request.
    loaded_ = false;
    requested_ = false;
}

void RecordingAnalytics::logEvent(const std::string& name, const std::string& parameter,
                                  const std::string& value) {
    // The event is stamped with the engine's time at the moment of logging.
    events_.push_back({name, parameter, value, Time::time()});
}

void RecordingShare::share(const std::string& title, const std::string& text,
                           const std::string& subject) {
    shared_.push_back({title, text, subject});
}

void RecordingLinks::open(const std::string& url) {
    opened_.push_back(url);
}

}  // namespace engine
