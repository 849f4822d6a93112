/*
 * Copies the builder's anchor pointers into the references that the getters read; each call
 * overwrites the whole set, including anchors that are null in the argument.
 */
#include "core/LevelPivots.h"

namespace Brisko::Game::Logic::Levels {

void LevelPivots::SetAnchors(const Anchors& anchors) {
    _houseHolder = anchors.houseHolder;
    _houseRoot = anchors.houseRoot;
    _effectsPivot = anchors.effectsPivot;
    _tapCoinsPivot = anchors.tapCoinsPivot;
    _roomsParent = anchors.roomsParent;
    _workplacesParent = anchors.workplacesParent;
    _bedsParent = anchors.bedsParent;
    _lampsParent = anchors.lampsParent;
    _shelfsParent = anchors.shelfsParent;
    _postersParent = anchors.postersParent;
    _audioSourcePivot = anchors.audioSourcePivot;
}

}  // namespace Brisko::Game::Logic::Levels
