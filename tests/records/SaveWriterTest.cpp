// Autosaves written on the writer's thread: the same bytes as written in place, in order, and every read of
// those files waits for what is queued.
#include "RecordsFixture.h"
#include "UndoSteps.h"

#include "engine/SharedRandom.h"
#include "records/SaveWriter.h"
#include "records/SavedBoardCodec.h"
#include "rules/RandomLayout.h"

#include <functional>
#include <future>
#include <utility>
#include <vector>

namespace {


class SaveWriterTest : public RecordsFixture {
protected:
    void TearDown() override
    {
        SaveWriter::shared().setBackground(false);
        RecordsFixture::TearDown();
    }

    // One game: the same edits and autosaves each time, the two files' bytes after each save.
    std::vector<std::pair<std::string, std::string>> play(bool waitEachTime)
    {
        restart();
        FakeTable table;
        control().setGameTable(&table);
        engine::SharedRandom::seed(5);
        auto layout = RandomLayout::make(RandomLayout::classicDescription(3));
        auto board = PosInfo::create();
        for (size_t c = 0; c < 10; ++c)
            board->m_CFieldCell[c]->setCardRowInfo(layout.fieldColumns[c].get());
        board->m_aDeckCell = layout.deckPiles;

        StackGameDataArray steps;
        const std::vector<std::function<void()>> edits = {
            [&] { for (int s = 0; s < 300; ++s) steps.push_back(moveStep(s * 7, s % 10, (s + 3) % 10, 1 + s % 4)); },
            [&] { steps.push_back(moveStep(11, 2, 3, 5)); },
            [&] { steps.resize(steps.size() - 3); },
            [&] { steps[120]->m_aBCardPostionInfo[0]->m_CPosData->m_nPosY = 41; },
            [&] { steps.push_back(moveStep(40, 4, 9, 2)); steps.push_back(moveStep(41, 9, 4, 1)); },
            [&] { steps[10] = moveStep(99, 0, 1, 3); },
            [&] { steps.clear(); },
            [&] { for (int s = 0; s < 40; ++s) steps.push_back(moveStep(s, s % 10, (s + 1) % 10, 2)); },
        };
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& edit : edits) {
            edit();
            table.seconds += 10;
            table.moves += 1;
            control().saveUndoInfo(&steps);
            control().savePosInfo(eSaveKind_NowClassicMode, board.get());
            if (waitEachTime || &edit == &edits.back()) {
                SaveWriter::shared().flush();
                files.emplace_back(readText(hGameControl::kUndoFile), readText(hGameControl::kNowClassicFile));
            }
        }
        control().setGameTable(nullptr);
        return files;
    }
};

TEST_F(SaveWriterTest, BackgroundSavesWriteTheSameBytesInOrder)
{
    SaveWriter::shared().setBackground(false);
    auto inPlace = play(true);
    ASSERT_EQ(inPlace.size(), 8u);
    EXPECT_NE(inPlace[0].first.find("m_aACardPostionInfo[299][3]"), std::string::npos);

    SaveWriter::shared().setBackground(true);
    EXPECT_EQ(play(true), inPlace);
    // Queued back to back, the last save is what stays.
    auto queued = play(false);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0], inPlace.back());
    EXPECT_EQ(SaveWriter::shared().pending(), 0u);
    EXPECT_FALSE(logged("write plist file failed"));
}

TEST_F(SaveWriterTest, ReadsAndRemovalsWaitForQueuedSaves)
{
    SaveWriter::shared().setBackground(true);
    FakeTable table;
    control().setGameTable(&table);
    StackGameDataArray steps;
    for (int s = 0; s < 200; ++s)
        steps.push_back(moveStep(s, s % 10, (s + 2) % 10, 3));
    control().saveUndoInfo(&steps);
    auto loaded = hGameControl::loadUndoInfo(); // no flush of our own
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->size(), steps.size());

    control().saveUndoInfo(&steps);
    hGameControl::removeUndoInfo();
    SaveWriter::shared().flush();
    auto emptied = hGameControl::loadUndoInfo();
    ASSERT_TRUE(emptied);
    EXPECT_TRUE(emptied->empty());
    control().setGameTable(nullptr);
}

} // namespace

// A writer that falls behind writes the history once for the saves waiting: each one's change is taken in,
// and the last writes the files.
TEST_F(SaveWriterTest, SavesWaitingBehindABusyWriterAreWrittenOnceAsTheLast)
{
    SaveWriter writer;
    writer.setBackground(true);
    std::promise<void> gate, busy;
    std::shared_future<void> open = gate.get_future().share();
    std::future<void> writerBusy = busy.get_future();
    UndoDictionaryCache game;
    StackGameDataArray steps;
    writer.writeUndoThen(game.diff(steps), [open, &busy](const std::string&) {
        busy.set_value();
        open.wait();
    });
    // Queued before the writer took the first save, the saves below would fold that one in instead.
    writerBusy.wait();
    std::vector<std::string> written; // touched on the writer's thread only until flush
    for (int s = 0; s < 6; ++s) {
        steps.push_back(moveStep(s, s % 10, (s + 2) % 10, 1 + s % 3));
        if (s == 3)
            steps.erase(steps.begin() + 1);
        writer.writeUndoThen(game.diff(steps), [&written](const std::string& text) { written.push_back(text); });
    }
    gate.set_value();
    writer.flush();
    engine::Dictionary whole;
    SavedBoardCodec::writeUndo(steps, whole);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0], engine::PropertyList::serialize(whole));
}
