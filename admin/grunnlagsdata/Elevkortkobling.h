#pragma once

// What the school base data asks of the pupil card. The card (a long-lived form of its own,
// FRM_ElevKartotek) implements this next to TSkjema; until it exists the base data runs
// without it.

class Dataset;

class TElevkortKobling {
public:
    virtual ~TElevkortKobling() = default;
    // The list whose current row the card shows: the class's pupils or the search result.
    virtual void ByttDataSource(Dataset* kilde) = 0;
    // The chosen class changed while the card is shown.
    virtual void SiderChange() = 0;
    // The kindergarten, after-school care or school wording of AktivSkoleType, switched on the
    // school page.
    virtual void SettSkoletype() {}
};
