// Services kept on the device: analytics appended to a file, and language names of locales.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/services.h"

namespace engine {

// Analytics that stay on the device: each event is appended as one JSON line to a file in the
// data folder.
class LocalFileAnalytics : public RecordingAnalytics {
  public:
    explicit LocalFileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}
    void logEvent(const std::string& name, const std::string& parameter,
                  const std::string& value) override;

  private:
    std::filesystem::path file_;
};

// The English name of a POSIX or BCP 47 locale code ("es_ES.UTF-8", "pt-BR" -> "Spanish",
// "Portuguese"); "English" for anything unknown.
std::string languageNameOfLocale(const std::string& locale);

}  // namespace engine
