#pragma once

#include "kit/QxListedBehaviour.h"
#include "kit/QxSingleton.h"

#include <string>
#include <vector>

/// A label that the hide manager can hide its object by. On a piece's object it names the piece's side, "piece0" or
/// "piece1", and is rewritten every frame.
class HideManagerItem : public QxListedBehaviour<HideManagerItem> {
public:
    std::string Label;
};

/// Hides every object whose `HideManagerItem` carries one of the hidden labels, and shows the others again, every
/// frame. The tutorial hides buttons and the pieces of one side this way.
///
/// A piece's own state wins over showing it: a piece out of the game stays hidden, and one that is moving is left to
/// its animation until it ends.
class HideManager : public QxSingletonManuallyCreated<HideManager> {
public:
    /// Without duplicates.
    std::vector<std::string> hiddenLabels;

    void Set(const std::string& label, bool isHidden);
    void Clear() { hiddenLabels.clear(); }
    bool IsHidden(const std::string& label) const;

private:
    void Update() override;
};
