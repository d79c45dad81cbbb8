#pragma once
// The screen object's cursor, shown as Qt's application override cursor.

#include <functional>

enum TCursor { crDefault, crHourGlass };

class TScreen {
public:
    TScreen() = default;
    ~TScreen();
    TScreen(const TScreen&) = delete;
    TScreen& operator=(const TScreen&) = delete;

    TCursor Cursor() const;
    // crHourGlass shows the wait cursor (when a QGuiApplication exists); crDefault
    // removes every override cursor this object set.
    void SetCursor(TCursor cursor);

    // Called with the new value after each change.
    std::function<void(TCursor)> OnChange;

private:
    void RestoreOverrides();

    TCursor cursor_ = crDefault;
    int overridesSet_ = 0;
};

extern TScreen* Screen;
