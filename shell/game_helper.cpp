// Session state and the outward services of the game helper.
#include "shell/game_helper.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "shell/service_settings.h"

int GameHelper::IDIOMA = 1;
int GameHelper::DIFICULTAD = 1;

std::string GameHelper::URL_ANDROID_MARKET_VANTOLI{service_settings::URL_ANDROID_MARKET_VANTOLI};
std::string GameHelper::URL_ANDROID_MARKET_GAME{service_settings::URL_ANDROID_MARKET_GAME};
std::string GameHelper::URL_ANDROID_PLAYSTORE_GAME{service_settings::URL_ANDROID_PLAYSTORE_GAME};

void GameHelper::RequestInterstitial() {
    engine::Log::info("*** RequestInterstitial");
    engine::World* w = engine::World::current();
    if (!w) return;
    std::vector<std::string> devices;
    for (auto d : service_settings::TEST_DEVICES) devices.emplace_back(d);
    w->services().adverts->request(std::string(service_settings::INTERSTITIAL_UNIT), devices);
}

void GameHelper::ShowIntestitial() {
    engine::Log::info("*** ShowIntestitial");
    if (engine::World* w = engine::World::current()) {
        if (w->services().adverts->isLoaded()) w->services().adverts->show();
    }
    RequestInterstitial();
}

void GameHelper::openLinkRate() {
    if (engine::World* w = engine::World::current())
        w->services().links->open(URL_ANDROID_MARKET_GAME);
}
