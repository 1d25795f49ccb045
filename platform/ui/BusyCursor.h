#pragma once

// The busy cursor for work the user waits for: shown while the object lives, restored when it
// goes, also when the work throws. Nested ones stack.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
