#pragma once

#include <QString>

#include <chrono>

namespace tollis::platform {

// Speaks a text into a WAV file with espeak-ng, run as a child process
// with an argument list (never through a shell) and the text after "--",
// so a text that begins with a hyphen is never read as an option.
class SpeechSynthesizer
{
public:
    SpeechSynthesizer() = delete;

    // The espeak-ng program, or empty when it is not installed.
    [[nodiscard]] static QString program();

    // Renders `text` with the espeak-ng voice `voice` ("es-419", "en-us") to
    // `wavPath`. espeak-ng exits 0 even when it could not write, so success is
    // exit status 0 and a non-empty file. The file appears whole or not at all:
    // a failed or timed-out run leaves an earlier file at `wavPath` untouched.
    // The new file is readable by the owner only. Blocks the calling thread
    // for at most `timeout`.
    [[nodiscard]] static bool renderToWav(const QString &text, const QString &voice, const QString &wavPath,
                                          std::chrono::milliseconds timeout = std::chrono::seconds(30));
};

} // namespace tollis::platform
