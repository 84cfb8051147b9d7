// The variant engine alone, with no Session: a variant recorded on another thread and replayed
// gives what applying it directly gives, a replay stopped at a check point resumes exactly, the
// shared store computes equal tables once (and a mask by one thread at a time), and the pool hands
// out every variant in order.

#include "backtest/variant_engine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backtest/variant_pool.h"
#include "filtering/filter_text.h"
#include "lottery/comb_ops.h"
#include "stats/registry.h"

namespace kelmora::backtest {
namespace {

lottery::TDrawsArray Archive(int count) {
  lottery::TDrawsArray draws;
  uint32_t x = 777;
  for (int i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    draws.push_back({i + 1, lottery::CombOfIndex(static_cast<int>((x >> 8) % 4096)), ""});
  }
  return draws;
}

// Every call the engine makes, as text; stops at the given check point (0: never).
class TranscriptHost : public TApplyHost {
 public:
  explicit TranscriptHost(int stop_at = 0) : stop_at_(stop_at) {}
  void Log(std::string_view entry) override { Calls.push_back("log " + std::string(entry)); }
  void Status(std::string_view text) override { Calls.push_back("status " + std::string(text)); }
  bool StopRequested() override {
    ++checks_;
    Calls.push_back("check");
    return stop_at_ > 0 && checks_ >= stop_at_;
  }
  void ListsChanged() override { Calls.push_back("changed"); }
  void ShowTable(const TShownTable& t) override {
    Calls.push_back("table " + std::to_string(t.Entry) + " " + std::to_string(t.Window) + " " +
                    std::to_string(t.Table ? t.Table->Rows.size() : 0) + (t.Failed ? " failed" : ""));
  }
  std::optional<stats::TPrefetchData> Prefetch(int) override { return std::nullopt; }
  std::vector<std::string> Calls;
  int Checks() const { return checks_; }

 private:
  int stop_at_;
  int checks_ = 0;
};

struct Outcome {
  filtering::TCombsArray Combs, Undo;
  std::vector<filtering::TFilterHistoryItem> History;
  std::vector<std::string> Calls;
  std::string Error;
  bool operator==(const Outcome&) const = default;
};

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : draws_(Archive(300)), list_(draws_, config_, shredding_, stats::RegisteredClasses()) {
    list_.Rebuild();
    selectors_ = stats::FillStatSelectors(list_);
    settings_.Draws = &draws_;
    settings_.DrawsOffset = 2;
    settings_.Methods = &list_;
    settings_.Registry = &list_;
    settings_.Selectors = &selectors_.Stats;
    settings_.LogEnabled = true;
    filtering::GenerateCombs(0, "", full_);
  }

  std::vector<filtering::TFilterRec> Variants(const std::vector<std::string>& recipes) {
    std::vector<filtering::TFilterItem> items;
    for (const auto& r : recipes) items.push_back(filtering::FilterItemFromText(r, list_));
    const auto variants = filtering::ExpandFilterVariants(items);
    std::vector<filtering::TFilterRec> recs;
    for (int64_t v = 0; v < variants.Count; ++v) recs.push_back(variants.Variant(v));
    return recs;
  }

  // Applied directly to lists that start from `start` (with a stale undo list and history).
  Outcome Direct(TVariantEngine& engine, const filtering::TFilterRec& rec, const filtering::TCombsArray& start,
                 int stop_at = 0) {
    filtering::TCombLists lists = Fresh(start);
    TranscriptHost host(stop_at);
    Outcome o;
    try {
      engine.ApplyFilterVar(settings_, lists, rec, host);
    } catch (const std::exception& e) {
      o.Error = e.what();
    }
    return Finish(o, lists, host);
  }

  static filtering::TCombLists Fresh(const filtering::TCombsArray& start) {
    filtering::TCombLists lists;
    lists.CombList = start;
    lists.UndoList = {lottery::CombOfIndex(5)};
    lists.FilterHistory.push_back({filtering::TFilterKind::Keep, "before", "", "1"});
    return lists;
  }

  static Outcome Finish(Outcome o, const filtering::TCombLists& lists, const TranscriptHost& host) {
    o.Combs = lists.CombList;
    o.Undo = lists.UndoList;
    o.History = lists.FilterHistory;
    o.Calls = host.Calls;
    return o;
  }

  lottery::TDrawsArray draws_;
  lottery::TConfigData config_;
  lottery::TShreddingData shredding_;
  stats::TStatList list_;
  stats::TStatSelectors selectors_;
  TEngineSettings settings_;
  filtering::TCombsArray full_;
};

const std::vector<std::string> Recipes = {"TSD1#NUMS:10-30;10#LMV:1-3;1#SF:1", "TMF1#DIGS:20;40#LNO:#SC:50"};

TEST_F(EngineTest, ARecordedVariantReplayedIsTheVariantAppliedDirectly) {
  filtering::TCombsArray reduced;
  filtering::GenerateCombs(3, "A", reduced);
  auto recs = Variants(Recipes);
  recs.push_back(recs.front());
  recs.back()[1].Method = nullptr;  // fails after the first part ran
  recs.push_back(Variants({"TSD1#NUMS:30#LNO:#SF:1"})[0]);  // empties the list, undone
  // Recorded as the pool's threads record: each engine with its scratch lists, one comparing the
  // start list every time, one told when the scratch list still holds it.
  TVariantEngine direct, recording, hinted;
  filtering::TCombLists scratch, hinted_scratch;
  // Out of full-set order: applied on the list itself, carried as lists.
  filtering::TCombsArray reversed(reduced.rbegin(), reduced.rend());
  TReplaySpare spare;
  spare.Comb = reversed;
  spare.Undo = full_;
  for (const auto* start : {&full_, &reduced, &reversed}) {
    bool holds_start = false;
    for (const auto& rec : recs) {
      const Outcome a = Direct(direct, rec, *start);
      TRecordedVariant recorded, recorded_hinted;
      RecordVariant(recording, settings_, *start, rec, recorded, scratch);
      RecordVariant(hinted, settings_, *start, rec, recorded_hinted, hinted_scratch, false, &holds_start);
      // A list in full-set order runs on masks, which the recording carries instead of the lists.
      EXPECT_EQ(recorded.Masks.Valid, start != &reversed);
      // The hinted one is replayed with spare lists that hold what earlier replays replaced.
      for (const auto* r : {&recorded, &recorded_hinted}) {
        ASSERT_FALSE(r->NeedsOwner);
        filtering::TCombLists lists = Fresh(*start);
        TranscriptHost host;
        Outcome b;
        try {
          EXPECT_EQ(ReplayVariant(*r, lists, host, r == &recorded ? nullptr : &spare), 0);
        } catch (const std::exception& e) {
          b.Error = e.what();
        }
        b = Finish(b, lists, host);
        EXPECT_EQ(a, b) << filtering::FilterVarToText(rec);
        EXPECT_EQ(host.Checks(), r->CheckPoints);
      }
    }
  }
}

TEST_F(EngineTest, AReplayStoppedAtACheckPointResumesToWhatAStoppedWalkLeaves) {
  const filtering::TFilterRec rec = Variants({"TSD1#NUMS:20#LMV:1#SF:1", "BMD1#DIGS:30#LNO:#ST:3"})[0];
  TVariantEngine engine;
  filtering::TCombLists scratch;
  TRecordedVariant recorded;
  RecordVariant(engine, settings_, full_, rec, recorded, scratch);
  ASSERT_GT(recorded.CheckPoints, 5);
  TReplaySpare spare;
  spare.Comb = {lottery::CombOfIndex(1), lottery::CombOfIndex(2)};
  for (int k = 1; k <= recorded.CheckPoints; ++k) {
    TVariantEngine fresh;
    const Outcome stopped = Direct(fresh, rec, full_, k);
    filtering::TCombLists lists = Fresh(full_);
    TranscriptHost host(k);
    ASSERT_EQ(ReplayVariant(recorded, lists, host, &spare), k);
    EXPECT_EQ(lists.CombList, full_) << "a stopped replay leaves the lists alone";
    TResumeHost resume(host, k);
    engine.ApplyFilterVar(settings_, lists, rec, resume);
    EXPECT_EQ(stopped, Finish(Outcome{}, lists, host)) << "stopped at check point " << k;
  }
}

TEST(TableStore, EqualInputsAreComputedOnceHoweverManyThreadsAsk) {
  TTableStore store;
  TTableInputs in;
  in.Key = {100, 0, 30, 1};
  std::atomic<int> computed{0};
  auto compute = [&](bool&) {
    ++computed;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto t = std::make_shared<stats::TStatTable>();
    t->Total = 42;
    return std::shared_ptr<const stats::TStatTable>(t);
  };
  std::vector<std::shared_ptr<const stats::TStatTable>> got(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) {
    threads.emplace_back([&, i] {
      bool c = false;
      got[i] = store.Get(in, compute, c);
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(computed.load(), 1);
  for (const auto& t : got) EXPECT_EQ(t, got[0]);
  EXPECT_EQ(store.Count(), 1u);

  // A table that must not be kept is computed by every caller; a failure reaches its caller.
  in.Key.WindowLength = 31;
  bool c = false;
  auto unkept = [&](bool& keep) {
    keep = false;
    return compute(keep);
  };
  store.Get(in, unkept, c);
  store.Get(in, unkept, c);
  EXPECT_TRUE(c);
  EXPECT_EQ(computed.load(), 3);
  in.Key.WindowLength = 32;
  EXPECT_THROW(store.Get(in, [](bool&) -> std::shared_ptr<const stats::TStatTable> { throw std::runtime_error("x"); }, c),
               std::runtime_error);
  EXPECT_EQ(store.Get(in, compute, c)->Total, 42);
  // Another offset drops the tables of the old one.
  in.Key.DrawsOffset = 1;
  EXPECT_EQ(store.Find(in), nullptr);
  EXPECT_EQ(store.Count(), 0u);
}

TEST(TableStore, AMaskIsComputedByTheOneWhoClaimedItWhileOthersAreToldItIsBusy) {
  TTableStore store;
  TTableStore::TMaskKey key;
  key.DrawCount = 100;
  key.LastIdx = 99;
  key.Entry = 3;
  key.OneRecord = true;
  key.Keys = {7};
  filtering::TCombMask answers, got;
  answers.Set(5);
  answers.Set(4095);
  using F = TTableStore::TMaskFind;
  EXPECT_EQ(store.FindOrClaimMask(key, got), F::Claimed);
  EXPECT_EQ(store.FindOrClaimMask(key, got), F::Busy);
  EXPECT_FALSE(store.FindMask(key, got));
  // Given up (its computation failed): the next caller claims it.
  store.ReleaseMask(key);
  EXPECT_EQ(store.FindOrClaimMask(key, got), F::Claimed);
  store.KeepMask(key, answers);
  EXPECT_EQ(store.FindOrClaimMask(key, got), F::Found);
  EXPECT_TRUE(got.Test(5) && got.Test(4095) && !got.Test(4));
  // The claim is of this key only.
  key.Exclude = true;
  EXPECT_EQ(store.FindOrClaimMask(key, got), F::Claimed);
}

TEST_F(EngineTest, ThePoolHandsOutEveryVariantInOrderAsOneThreadRecordsIt) {
  const auto recs = Variants({"TSD1#NUMS:10-100;10#LMV:1-4;1#SF:1"});
  TVariantEngine reference_engine;
  filtering::TCombLists scratch;
  std::vector<TRecordedVariant> reference(recs.size());
  for (size_t v = 0; v < recs.size(); ++v) RecordVariant(reference_engine, settings_, full_, recs[v], reference[v], scratch);
  auto same = [](const TRecordedVariant& a, const TRecordedVariant& b) {
    return a.Texts == b.Texts && a.CombList == b.CombList && a.History == b.History && a.Events.size() == b.Events.size() &&
           a.CheckPoints == b.CheckPoints;
  };
  for (int workers : {0, 1, 3}) {
    TVariantPool pool(workers, std::make_shared<TTableStore>());
    TVariantEngine own;
    for (int round = 0; round < 2; ++round) {
      pool.BeginStep(settings_, list_, full_, [&](int64_t v) { return recs[static_cast<size_t>(v)]; },
                     static_cast<int64_t>(recs.size()));
      // The workers run ahead on their own, before the owner asks for anything.
      for (int wait = 0; workers > 0 && round == 0 && pool.RecordedByWorkers() == 0 && wait < 10000; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // The second round skips every third variant and ends the step halfway.
      const size_t end = round == 0 ? recs.size() : recs.size() / 2;
      for (size_t v = 0; v < end; ++v) {
        if (round == 1 && v % 3 == 1) continue;
        const TRecordedVariant* got = pool.Take(static_cast<int64_t>(v));
        TRecordedVariant mine;
        if (!got) {
          RecordVariant(own, settings_, full_, recs[v], mine, scratch);
          got = &mine;
        }
        EXPECT_TRUE(same(*got, reference[v])) << workers << " workers, variant " << v;
      }
      pool.EndStep();
    }
    if (workers == 0) {
      EXPECT_EQ(pool.RecordedByWorkers() + pool.RecordedByOwner(), 0);
    } else if (workers == 3) {
      EXPECT_GT(pool.RecordedByWorkers(), 0);
    }
  }
}


TEST_F(EngineTest, ATablesStepComputesTheTablesAheadAndTheOwnerAppliesEveryVariantAsOneThread) {
  // As a step that starts each variant from what the one before left: every window its own table.
  const auto recs = Variants({"TMF1#NUMS:10-120;10#LNO:#ST:1"});
  ASSERT_EQ(recs.size(), 12u);
  auto chained = [&](TVariantEngine& engine) {
    filtering::TCombLists lists = Fresh(full_);
    std::vector<Outcome> out;
    for (const auto& rec : recs) {
      TranscriptHost host;
      Outcome o;
      try {
        engine.ApplyFilterVar(settings_, lists, rec, host);
      } catch (const std::exception& e) {
        o.Error = e.what();
      }
      out.push_back(Finish(o, lists, host));
    }
    return out;
  };
  TVariantEngine alone;
  const std::vector<Outcome> reference = chained(alone);
  ASSERT_EQ(alone.GetCounters().TablesComputed, 12);
  ASSERT_NE(reference.front().Combs, reference.back().Combs) << "each variant goes on from the one before";

  for (int workers : {1, 3}) {
    auto store = std::make_shared<TTableStore>();
    TVariantPool pool(workers, store);
    pool.BeginTablesStep(settings_, list_, [&](int64_t v) { return recs[static_cast<size_t>(v)]; },
                         static_cast<int64_t>(recs.size()));
    for (int wait = 0; pool.RecordedByWorkers() < static_cast<int64_t>(recs.size()) && wait < 10000; ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(store->Count(), recs.size());
    // The owner is handed no recording and applies each variant itself, with the tables from the store.
    TVariantEngine own(store);
    filtering::TCombLists lists = Fresh(full_);
    for (size_t v = 0; v < recs.size(); ++v) {
      EXPECT_EQ(pool.Take(static_cast<int64_t>(v)), nullptr);
      TranscriptHost host;
      own.ApplyFilterVar(settings_, lists, recs[v], host);
      EXPECT_EQ(Finish(Outcome{}, lists, host), reference[v]) << workers << " workers, variant " << v;
    }
    pool.EndStep();
    EXPECT_EQ(own.GetCounters().TablesComputed, 0);
    EXPECT_EQ(own.GetCounters().TablesReused, 12);
  }

  // A part the engine cannot apply (no method) is left to the application, which fails in its order.
  filtering::TFilterRec broken = recs[0];
  broken[0].Method = nullptr;
  auto store = std::make_shared<TTableStore>();
  TVariantEngine preparing(store);
  preparing.PrepareTables(settings_, broken);
  EXPECT_EQ(store->Count(), 0u);
  preparing.PrepareTables(settings_, recs[3]);
  EXPECT_EQ(store->Count(), 1u);
}


TEST_F(EngineTest, MasksOneEngineFoundAreTakenFromTheStoreByAnotherForTheSameDraws) {
  // A mask is left in the store once it answers for every combination: a pass over the whole set.
  // Passes over what an earlier pass left find their own (partial) masks.
  auto whole = Variants({"TMF1#DIGS:20;40#LNO:#ST:1"});
  for (const auto& rec : Variants({"BMD1#NUMS:10;30#LNO:#ST:1"})) whole.push_back(rec);
  auto recs = Variants({"TSD1#NUMS:10-30;10#LMV:1-3;1#SF:1", "TMF1#DIGS:20;40#LNO:#SC:50"});
  for (int offset : {2, 5}) {
    settings_.DrawsOffset = offset;
    for (const auto* set : {&whole, &recs}) {
      auto store = std::make_shared<TTableStore>();
      TVariantEngine first(store), second(store), alone;
      for (const auto& rec : *set) {
        const Outcome expected = Direct(alone, rec, full_);
        EXPECT_EQ(Direct(first, rec, full_), expected) << filtering::FilterVarToText(rec);
        EXPECT_EQ(Direct(second, rec, full_), expected) << filtering::FilterVarToText(rec);
      }
      EXPECT_GT(store->MaskCount(), 0u);
      EXPECT_GT(first.GetCounters().CombsTested, 0);
      if (set == &whole) {
        EXPECT_EQ(second.GetCounters().CombsTested, 0) << "every mask came from the store";
      } else {
        EXPECT_LT(second.GetCounters().CombsTested, first.GetCounters().CombsTested / 2);
      }
    }
  }
  // Masks of another offset are not taken: the engine finds its own, and they agree with a fresh engine's.
  auto store = std::make_shared<TTableStore>();
  TVariantEngine at_two(store), at_three(store), fresh;
  settings_.DrawsOffset = 2;
  Direct(at_two, recs[0], full_);
  settings_.DrawsOffset = 3;
  const Outcome expected = Direct(fresh, recs[0], full_);
  EXPECT_EQ(Direct(at_three, recs[0], full_), expected);
  EXPECT_EQ(at_three.GetCounters().CombsTested, fresh.GetCounters().CombsTested);
}


TEST(Replay, AnUndoListRecordedUnchangedFromEmptyIsEmptyWhateverTheSpareHeld) {
  TRecordedVariant recorded;
  recorded.Masks.Valid = true;
  recorded.UndoTouched = true;  // touched, and left as the empty list it was recorded from
  recorded.Events.push_back({TRecordedVariant::Kind::ListsChanged, 0});
  filtering::TCombLists lists;
  lists.CombList = {lottery::CombOfIndex(3)};
  lists.UndoList = {lottery::CombOfIndex(4)};
  TReplaySpare spare;
  spare.Undo = {lottery::CombOfIndex(7), lottery::CombOfIndex(8)};
  TranscriptHost host;
  EXPECT_EQ(ReplayVariant(recorded, lists, host, &spare), 0);
  EXPECT_TRUE(lists.UndoList.empty());
  EXPECT_EQ(lists.CombList, filtering::TCombsArray{lottery::CombOfIndex(3)});
}


TEST_F(EngineTest, OnceAStepIsTakenThePoolComputesTheTablesOfTheNextOne) {
  const auto step = Variants({"TSD1#NUMS:10-30;10#LMV:1-2;1#SF:1"});
  const auto next = Variants({"TMF1#NUMS:40-90;10#LNO:#ST:1"});
  auto store = std::make_shared<TTableStore>();
  TVariantPool pool(1, store);
  pool.BeginStep(settings_, list_, full_, [&](int64_t v) { return step[static_cast<size_t>(v)]; },
                 static_cast<int64_t>(step.size()));
  pool.SetNextTables([&](int64_t v) { return next[static_cast<size_t>(v)]; }, static_cast<int64_t>(next.size()));
  TVariantEngine own(store);
  filtering::TCombLists scratch;
  for (size_t v = 0; v < step.size(); ++v) {
    if (!pool.Take(static_cast<int64_t>(v))) {
      TRecordedVariant mine;
      RecordVariant(own, settings_, full_, step[v], mine, scratch);
    }
  }
  // 3 tables of this step and 6 of the next.
  for (int wait = 0; store->Count() < 9 && wait < 10000; ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(store->Count(), 9u);
  pool.EndStep();

  // The next step finds its tables made, and its variants apply as one engine alone applies them.
  TVariantEngine next_engine(store), alone;
  for (const auto& rec : next) EXPECT_EQ(Direct(next_engine, rec, full_), Direct(alone, rec, full_));
  EXPECT_EQ(next_engine.GetCounters().TablesComputed, 0);
}

}  // namespace
}  // namespace kelmora::backtest
