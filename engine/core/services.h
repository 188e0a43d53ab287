// The services a world uses (adverts, analytics, sharing, links, app control, locale): the
// interfaces the platform implements, and the recording stand-ins every world starts with.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

// Interstitial adverts. On desktop the advert is the app's own house advert; nothing is fetched.
class AdvertService {
  public:
    virtual ~AdvertService() = default;
    // Creates a new advert object for `unitId` and starts loading it; the previous one is dropped.
    virtual void request(const std::string& unitId,
                         const std::vector<std::string>& testDevices) = 0;
    virtual bool isLoaded() const = 0;
    // Shows the current advert over the app, if loaded.
    virtual void show() = 0;
};

struct AnalyticsEvent {
    std::string name;
    std::string parameter;  // the logger's level parameter name
    std::string value;
    double timeSeconds = 0;
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    virtual void logEvent(const std::string& name, const std::string& parameter,
                          const std::string& value) = 0;
    // Events logged in this process, for tests and the headless dump.
    virtual const std::vector<AnalyticsEvent>& events() const = 0;
};

class ShareService {
  public:
    virtual ~ShareService() = default;
    virtual void share(const std::string& title, const std::string& text,
                       const std::string& subject) = 0;
    // Whether the last share put the message on the clipboard (the desktop, where no share
    // sheet opens), so the screen can say so.
    virtual bool copiedToClipboard() const { return false; }
};

class LinkService {
  public:
    virtual ~LinkService() = default;
    virtual void open(const std::string& url) = 0;
};

class AppService {
  public:
    virtual ~AppService() = default;
    virtual void quit() = 0;
    virtual void keepScreenOn(bool on) = 0;
    // The device's system language as an English name: "English", "Spanish", "Portuguese", ...
    virtual std::string systemLanguage() const = 0;
};

// The services a world uses. Every slot always holds an implementation: the recording
// defaults below unless the platform (or a test) installs its own.
struct Services {
    std::unique_ptr<AdvertService> adverts;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<ShareService> share;
    std::unique_ptr<LinkService> links;
    std::unique_ptr<AppService> app;

    Services();
    ~Services();
    Services(Services&&) noexcept;
    Services& operator=(Services&&) noexcept;
};

// --- Recording implementations (tests, headless runs, and the base of the platform's) ------

class RecordingAdverts : public AdvertService {
  public:
    void request(const std::string& unitId, const std::vector<std::string>& testDevices) override;
    bool isLoaded() const override { return loaded_; }
    void show() override;
    // Test hook: the pending advert finishes loading.
    void finishLoading() { loaded_ = requested_; }
    int requests() const { return requests_; }
    int shows() const { return shows_; }
    const std::vector<std::string>& lastTestDevices() const { return lastTestDevices_; }

  private:
    bool requested_ = false;
    bool loaded_ = false;
    int requests_ = 0;
    int shows_ = 0;
    std::vector<std::string> lastTestDevices_;
};

class RecordingAnalytics : public AnalyticsService {
  public:
    void logEvent(const std::string& name, const std::string& parameter,
                  const std::string& value) override;
    const std::vector<AnalyticsEvent>& events() const override { return events_; }

  protected:
    std::vector<AnalyticsEvent> events_;
};

class RecordingShare : public ShareService {
  public:
    struct Shared {
        std::string title, text, subject;
    };
    void share(const std::string& title, const std::string& text,
               const std::string& subject) override;
    const std::vector<Shared>& shared() const { return shared_; }
    // Tests set it to act as the desktop's clipboard share.
    bool copies = false;
    bool copiedToClipboard() const override { return copies && !shared_.empty(); }

  private:
    std::vector<Shared> shared_;
};

class RecordingLinks : public LinkService {
  public:
    void open(const std::string& url) override;
    const std::vector<std::string>& opened() const { return opened_; }

  private:
    std::vector<std::string> opened_;
};

class RecordingApp : public AppService {
  public:
    explicit RecordingApp(std::string language = "English") : language_(std::move(language)) {}
    void quit() override { ++quits_; }
    void keepScreenOn(bool on) override { screenKeptOn_ = on; }
    std::string systemLanguage() const override { return language_; }
    void setSystemLanguage(std::string l) { language_ = std::move(l); }
    int quits() const { return quits_; }
    bool screenKeptOn() const { return screenKeptOn_; }

  private:
    std::string language_;
    int quits_ = 0;
    bool screenKeptOn_ = false;
};

}  // namespace engine
