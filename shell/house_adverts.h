// The house advert: the interstitial of the desktop and headless builds, drawn by the app itself
// and showing a few of its own games; nothing is fetched and nothing leaves the device.
#pragma once

#include <string>
#include <vector>

#include "engine/core/services.h"
#include "engine/core/world.h"

class HouseAdverts : public engine::AdvertService {
  public:
    // A request "loads" for this long (on the world's clock), like a real advert would, so
    // the first leaving after a request may find nothing to show.
    static constexpr double kLoadMilliseconds = 1500;
    static constexpr const char* kOverlayName = "HouseAdvert";
    static constexpr int kGamesShown = 3;

    explicit HouseAdverts(engine::World& world) : world_(world) {}

    void request(const std::string& unitId, const std::vector<std::string>& testDevices) override;
    bool isLoaded() const override;
    // Puts the advert over the app: a full-screen layer that survives the scene load that
    // usually follows, with a close button that works at once. Each advert shows once.
    void show() override;

    // The advert on screen, or nullptr.
    engine::SceneObject* overlay() const;
    int shows() const { return shows_; }

  private:
    engine::World& world_;
    bool pending_ = false;
    double requestedAt_ = 0;
    int shows_ = 0;
};

// Whether a house advert covers the screen, also in the frame its close button was released.
// Raw touches meant for the game under it must not go through while it does.
bool houseAdvertShown(const engine::World& world);

// Replaces the world's advert service with the house advert.
HouseAdverts* installHouseAdverts(engine::World& world);
