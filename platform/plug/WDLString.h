#pragma once
// WDL_String: the growable text that the plug-in's hooks fill (bus names,
// parameter display texts).

#include <cstdarg>
#include <string>

class WDL_String {
public:
    WDL_String() = default;
    explicit WDL_String(const char* text) { Set(text); }

    // Replaces the text; maxLength >= 0 keeps at most that many bytes.
    void Set(const char* text, int maxLength = -1);
    void Append(const char* text, int maxLength = -1);
    // printf-style; at most maxLength bytes are kept.
    void SetFormatted(int maxLength, const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 3, 4)))
#endif
        ;
    void Clear() {
        mText.clear();
    }

    const char* Get() const {
        return mText.c_str();
    }
    int GetLength() const {
        return static_cast<int>(mText.size());
    }

private:
    std::string mText;
};
