/*
 * Checks that character and pet objects act as views on stored data: what SetBought and
 * SetSelected change through a const creature is read back from the CreaturesData record that
 * DataStorage returns. The record is fetched once, before the first write, so the later checks
 * rely on the creatures writing to that same object. A second test fixes the exact text ToString
 * gives for each kind.
 */
#include "core/GameTestSupport.h"

#include "core/DataStorage.h"
#include "economy/CharacterCreature.h"
#include "economy/CreaturesData.h"
#include "economy/PetCreature.h"

#include <vector>

using namespace Brisko::Game::Logic;
using Brisko::Game::Logic::Storage::DataStorage;

namespace {

struct RecordedCreatureTest : Brisko::Testing::GameTest {};

}  // namespace

// Buying and selecting a character or a pet change only that kind's list and selection in the record.
TEST_F(RecordedCreatureTest, BoughtAndSelectedLiveInTheRecord) {
    auto record = DataStorage::Get<Creatures::CreaturesData>();
    const Creatures::CharacterCreature blue({}, "Blue", 2, {}, "", Creatures::Character::BlueRaccoon);
    const Creatures::PetCreature red({}, "Red", 3, {}, "", Creatures::Pet::RedRobot);
    const Creatures::CharacterCreature first({}, "First", 0, {}, "", Creatures::Character::DefaultRaccoon);

    // A new record already owns and selects DefaultRaccoon, before any setter has run.
    EXPECT_TRUE(first.Bought());
    EXPECT_TRUE(first.Selected());
    EXPECT_FALSE(blue.Bought());
    EXPECT_FALSE(red.Bought());
    EXPECT_FALSE(red.Selected());

    // Buying twice keeps one entry.
    blue.SetBought(true);
    blue.SetBought(true);
    red.SetBought(true);
    // The comparison depends on order: a purchase goes behind the entries already there.
    EXPECT_EQ(record->CharactersBoughtView(),
              (std::vector{Creatures::Character::DefaultRaccoon, Creatures::Character::BlueRaccoon}));
    EXPECT_EQ(record->PetsBoughtView(), std::vector{Creatures::Pet::RedRobot});
    EXPECT_TRUE(blue.Bought());
    EXPECT_TRUE(red.Bought());

    blue.SetSelected(true);
    red.SetSelected(true);
    EXPECT_TRUE(blue.Selected());
    // Each kind has a single selected value, so selecting blue deselects first without a call on
    // it.
    EXPECT_FALSE(first.Selected());
    EXPECT_EQ(record->CharacterSelected(), Creatures::Character::BlueRaccoon);
    EXPECT_EQ(record->PetSelected(), Creatures::Pet::RedRobot);

    // Removal takes out just the matching entry; blue stays owned.
    first.SetBought(false);
    red.SetBought(false);
    EXPECT_EQ(record->CharactersBoughtView(), std::vector{Creatures::Character::BlueRaccoon});
    EXPECT_TRUE(record->PetsBoughtView().empty());
    EXPECT_FALSE(first.Bought());
    EXPECT_FALSE(red.Bought());
}

// The text names the creature's scene object.
TEST_F(RecordedCreatureTest, ToStringNamesTheKindAndValue) {
    EXPECT_EQ(Creatures::CharacterCreature({}, "", 2, {}, "", Creatures::Character::BlueRaccoon).ToString(),
              "Character lvl: 2, Character: BlueRaccoon");
    EXPECT_EQ(Creatures::PetCreature({}, "", 0, {}, "", Creatures::Pet::VioletRobot).ToString(),
              "Pet lvl: 0, Pet: VioletRobot");
}
