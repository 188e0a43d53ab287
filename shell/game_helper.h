// Session state shared by the menu and every game, the array shuffles, and the outward services.
#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/random.h"

class GameHelper {
  public:
    // 1 English, 2 Spanish, 3 Portuguese.
    static int IDIOMA;
    // 1 easy, 2 normal, 3 hard.
    static int DIFICULTAD;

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
