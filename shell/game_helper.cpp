// Session state and the outward services of the game helper.
#include "shell/game_helper.h"

#include "engine/core/log.h"
#include "engine/core/session.h"
#include "engine/core/world.h"
#include "engine/ui/text_label.h"
#include "shell/play_statistics.h"
#include "shell/service_settings.h"

// Passes the advert, analytics, link and share calls on to a world's services, and keeps the
// parent's consent answer. The static advert and rate calls look up the current world and reach no
// service without one; logging is handed its world. start() reads the stored answer into the
// shared flag or opens the dialog, and closeGDPRdialog() writes the answer under the same key.
// Language and difficulty are references into the session record, so writing through them changes
// the session.
int& GameHelper::IDIOMA = engine::session().language;
int& GameHelper::DIFICULTAD = engine::session().difficulty;

std::string GameHelper::URL_ANDROID_MARKET_VANTOLI{service_settings::URL_ANDROID_MARKET_VANTOLI};
std::string GameHelper::URL_ANDROID_MARKET_GAME{service_settings::URL_ANDROID_MARKET_GAME};
std::string GameHelper::URL_ANDROID_PLAYSTORE_GAME{service_settings::URL_ANDROID_PLAYSTORE_GAME};

std::string GameHelper::SHARE_title = "Mindora";
std::string GameHelper::SHARE_subject = "Vantoli games";
bool GameHelper::GDPR_ACCEPTED = false;

namespace {
constexpr const char* kConsentKey = "GDPR_ACCEPTED";
// Passed as getInt's fallback; the dialog stores only 1 (yes) or 0 (no), so 2 cannot be mistaken
// for an answer.
constexpr int kConsentUnanswered = 2;
}  // namespace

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
    // Runs even when nothing was shown, so a call that found no advert loaded still prepares one
    // for the next.
    RequestInterstitial();
}

void GameHelper::logAnalyticsEvent(engine::World& world, const std::string& event) {
    // Only a "yes" records: nothing is kept while the question is unanswered or after a "no".
    if (!play_stats::consentGiven(world)) return;
    world.services().analytics->logEvent(event, "level", event);
}

void GameHelper::openLinkRate() {
    if (engine::World* w = engine::World::current())
        w->services().links->open(URL_ANDROID_MARKET_GAME);
}

// --- The component in the parent area ----------------------------------------------------

void GameHelper::start() {
    const auto setLabels = [this](const char* rate, const char* more, const char* share) {
        if (txtRate) txtRate->text = rate;
        if (txtMoreGames) txtMoreGames->text = more;
        if (txtShare) txtShare->text = share;
    };
    if (IDIOMA == 2) {
        setLabels("Puntuar", "Más juegos", "Compartir");
    } else if (IDIOMA == 3) {
        setLabels("Avalie", "Mais jogos", "Compartilhar");
    }

    const int stored = world().settings().getInt(kConsentKey, kConsentUnanswered);
    if (stored == kConsentUnanswered) {
        // Nothing is stored here, so the question returns at each start until closeGDPRdialog()
        // writes an answer.
        GDPR_ACCEPTED = true;
        openGDPRdialog();
    } else {
        GDPR_ACCEPTED = stored == 1;
    }
    engine::Log::info("GDPR_ACCEPTED ", stored);
    engine::Log::info("BOOL GDPR_ACCEPTED ", GDPR_ACCEPTED ? "True" : "False");
}

void GameHelper::openRate() {
    openLinkRate();
}

void GameHelper::openLinkVantoli() {
    world().services().links->open(URL_ANDROID_MARKET_VANTOLI);
}

void GameHelper::openLink(const std::string& socialLink) {
    world().services().links->open(socialLink);
}

void GameHelper::shareGame() {
    world().services().share->share(SHARE_title, URL_ANDROID_PLAYSTORE_GAME, SHARE_subject);
    // showCopied() uses txtShare without a check of its own, so it must not start when there is no
    // label.
    if (!world().services().share->copiedToClipboard() || !txtShare) return;
    // A second press within the two seconds finds "Copied!" on the button; saving that as the
    // label would leave it there for good.
    if (!isRoutineRunning("showCopied")) shareLabel_ = txtShare->text;
    // The earlier routine would otherwise put the label back before the new press has had its full
    // two seconds.
    stopRoutine("showCopied");
    startRoutine("showCopied", showCopied());
}

engine::Routine GameHelper::showCopied() {
    txtShare->text = IDIOMA == 2 ? "¡Copiado!" : IDIOMA == 3 ? "Copiado!" : "Copied!";
    co_await wait(kCopiedSeconds);
    txtShare->text = shareLabel_;
}

void GameHelper::openGDPRdialog() {
    if (GDPRLayer) GDPRLayer->setActive(true);
}

void GameHelper::closeGDPRdialog(bool acepta) {
    GDPR_ACCEPTED = acepta;
    world().settings().setInt(kConsentKey, acepta ? 1 : 0);
    // A "no" also removes what was kept before it (an older version recorded before asking).
    if (!acepta) play_stats::removeFile(world());
    if (GDPRLayer) GDPRLayer->setActive(false);
}

void GameHelper::describeFields(engine::Description& out) const {
    out.add("GDPR_ACCEPTED", GDPR_ACCEPTED);
    out.add("IDIOMA", IDIOMA);
    out.add("DIFICULTAD", DIFICULTAD);
}
