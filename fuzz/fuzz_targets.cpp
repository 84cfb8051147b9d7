/*
 * Registers the fuzz entry points under their names and supplies FuzzCheck, which turns a broken
 * condition into a FuzzFailure that leaves the entry point.
 */
#include "fuzz/fuzz_targets.h"

#include <array>

namespace kelmora::fuzz {

std::span<const FuzzTarget> FuzzTargets() {
  // The array size must equal the number of entries; FuzzTargets hands back this order unchanged,
  // and each name is also its corpus folder.
  static constexpr std::array<FuzzTarget, 22> Targets = {{
      {"draws_archive", FuzzDrawsArchive},
      {"ini_text", FuzzIniText},
      {"settings", FuzzSettings},
      {"view_state", FuzzViewState},
      {"comb_file", FuzzCombFile},
      {"prefetch", FuzzPrefetch},
      {"csv_import", FuzzCsvImport},
      {"results", FuzzResults},
      {"recipe", FuzzRecipe},
      {"formula", FuzzFormula},
      {"value_list", FuzzValueList},
      {"stakes_file", FuzzStakesFile},
      {"rating", FuzzRating},
      {"regulars", FuzzRegulars},
      {"system_file", FuzzSystemFile},
      {"script_file", FuzzScriptFile},
      {"step_options", FuzzStepOptions},
      {"update_description", FuzzUpdateDescription},
      {"catalogue_answer", FuzzCatalogueAnswer},
      {"proxy_list", FuzzProxyList},
      {"catalogue_form", FuzzCatalogueForm},
      {"catalogue_request", FuzzCatalogueRequest},
  }};
  return Targets;
}

// FuzzFailure is a std::logic_error, not a support::Error, so the targets' catch clauses for
// support::Error never swallow it.
void FuzzCheck(bool condition, std::string_view what) {
  if (!condition) throw FuzzFailure(std::string(what));
}

}  // namespace kelmora::fuzz
