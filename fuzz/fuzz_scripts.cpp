// Targets over the script files (.lsc and the autosaved .lss) and the step options word.

#include <string>
#include <vector>

#include "fuzz/fuzz_archive.h"
#include "fuzz/fuzz_targets.h"
#include "scripts/script.h"
#include "support/encoding.h"
#include "support/error.h"

namespace kelmora::fuzz {

namespace {

void CheckOptionsRoundTrip(const scripts::TStepOptions& options) {
  FuzzCheck(scripts::StepOptionsFromText(scripts::StepOptionsToText(options)) == options,
            "a written option word reads back differently");
  (void)scripts::StepOptionsToShortText(options);
  (void)scripts::StepOptionsCaption(options);
}

}  // namespace

int FuzzScriptFile(const uint8_t* data, size_t size) {
  std::vector<std::string> lines;
  try {
    lines = scripts::DecodeScriptText(AsText(data, size));
  } catch (const support::Error&) {
    return 0;  // beyond the size limit
  }
  for (const auto& line : lines) {
    FuzzCheck(line.find_first_of("\r\n") == std::string::npos, "a line holds a line break");
    FuzzCheck(support::IsValidUtf8(line), "a line is not UTF-8");
  }
  // What is saved reads back the same: the lines always, their text unless the Windows-1251 bytes
  // happen to be well-formed UTF-8 beyond ASCII (the price of reading UTF-8 files).
  const std::string written = scripts::EncodeScriptText(lines);
  const std::vector<std::string> saved = scripts::DecodeScriptText(written);
  FuzzCheck(saved.size() == lines.size(), "a saved script reads back with another number of lines");
  if (!scripts::IsUtf8ScriptText(written)) {
    std::vector<std::string> stored;  // the byte 0x98 has no character: it reads back as "?"
    for (const auto& line : lines) stored.push_back(support::Cp1251ToUtf8(support::Utf8ToCp1251(line)));
    FuzzCheck(saved == stored, "a saved script reads back differently");
  }

  const auto& list = SharedArchive().List;
  for (size_t i = 0; i < lines.size() && i < 16; ++i) {
    const std::string& line = lines[i];
    CheckOptionsRoundTrip(scripts::StepOptionsFromText(scripts::StepField(line, scripts::StepOptionsField)));
    (void)scripts::StepLineView(line, list);
    (void)scripts::IsSeparatorLine(line);
  }
  std::vector<std::string> script = {"FULL:0#RAND| | | | | | | |"};
  scripts::AppendScriptLines(script, lines);
  FuzzCheck(script.size() >= lines.size() + 1, "appending lost lines");
  return 0;
}

int FuzzStepOptions(const uint8_t* data, size_t size) {
  const std::string text = support::Cp1251ToUtf8(AsText(data, size));
  CheckOptionsRoundTrip(scripts::StepOptionsFromText(text));
  // The text as a rating row's name, turned back into a step.
  if (const auto line = scripts::RatingNameToStepLine(text, SharedArchive().List)) {
    FuzzCheck(!line->empty() && line->find_first_of("\r\n") == std::string::npos, "a rebuilt step line is broken");
    CheckOptionsRoundTrip(scripts::StepOptionsFromText(scripts::StepField(*line, scripts::StepOptionsField)));
  }
  return 0;
}

}  // namespace kelmora::fuzz
