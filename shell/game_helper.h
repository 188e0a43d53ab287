// Session state shared by the menu and every game, the array shuffles, and the outward services;
// as a scene component, the parent area's rate, more-games, share and consent buttons.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace engine {
class SceneObject;
class TextLabel;
class World;
}  // namespace engine

class GameHelper : public engine::Component {
  public:
    // 1 English, 2 Spanish, 3 Portuguese; the process's session record (engine::session()).
    static int& IDIOMA;
    // 1 easy, 2 normal, 3 hard.
    static int& DIFICULTAD;

    // Store and share links (values in shell/service_settings.h).
    static std::string URL_ANDROID_MARKET_VANTOLI;
    static std::string URL_ANDROID_MARKET_GAME;
    static std::string URL_ANDROID_PLAYSTORE_GAME;

    // Prepares a new interstitial advert (the previous one is replaced); loading is not awaited.
    static void RequestInterstitial();
    // Shows the prepared advert if it has loaded, then prepares the next one.
    static void ShowIntestitial();
    // Opens this app's store page.
    static void openLinkRate();
    // Logs an analytics event only when the parent agreed (GDPR_ACCEPTED stored as 1): our
    // consent text promises that nothing is recorded without a "yes".
    static void logAnalyticsEvent(engine::World& world, const std::string& event);

    // --- The component in the parent area ------------------------------------------------

    // Labels of the service buttons; the scene's wording is the English one.
    engine::TextLabel* txtRate = nullptr;
    engine::TextLabel* txtMoreGames = nullptr;
    engine::TextLabel* txtShare = nullptr;
    static std::string SHARE_title;
    static std::string SHARE_subject;
    // The consent answer as a flag: true when accepted and while unanswered, false when
    // declined. Set from the store whenever the component starts.
    static bool GDPR_ACCEPTED;
    // The consent dialog, inactive until shown.
    engine::SceneObject* GDPRLayer = nullptr;

    // Labels by language, then the consent step: an unanswered store shows the dialog.
    void start() override;
    void openRate();
    void openLinkVantoli();
    void openLink(const std::string& socialLink);
    // Hands the store link to the platform's share sheet (the clipboard on desktop, where the
    // Share button reads "Copied!" for a moment).
    void shareGame();
    static constexpr double kCopiedSeconds = 2;
    void openGDPRdialog();
    void closeGDPRdialog(bool acepta);

    void describeFields(engine::Description& out) const override;
    std::string typeName() const override { return "GameHelper"; }

    // In-place forward Fisher-Yates with the shared generator: for every index, the last one
    // included, draws j in [i, n) and swaps.
    template <class T>
    static std::span<T> RandomizeArray(std::span<T> a);
    template <class T>
    static std::vector<T>& RandomizeArray(std::vector<T>& a) {
        RandomizeArray(std::span<T>(a));
        return a;
    }

    // The same with a caller's generator, without the draw for the last index.
    template <class T>
    static std::span<T> Shuffle(std::span<T> a, engine::Rng& g);
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& a, engine::Rng& g) {
        Shuffle(std::span<T>(a), g);
        return a;
    }

  private:
    engine::Routine showCopied();
    std::string shareLabel_;  // the Share button's own words while "Copied!" shows
};

template <class T>
std::span<T> GameHelper::RandomizeArray(std::span<T> a) {
    const int n = static_cast<int>(a.size());
    for (int i = 0; i < n; ++i) {
        const int j = engine::Random::range(i, n);
        std::swap(a[i], a[j]);
    }
    return a;
}

template <class T>
std::span<T> GameHelper::Shuffle(std::span<T> a, engine::Rng& g) {
    const int n = static_cast<int>(a.size());
    for (int i = 0; i < n - 1; ++i) {
        const int j = g.range(i, n);
        std::swap(a[i], a[j]);
    }
    return a;
}
