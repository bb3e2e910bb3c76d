#pragma once
// A value a calculation run reads once. While one lives, Wert() answers what
// it read when it began instead of reading anew: a run asks by the hundred or
// the thousand, and the value does not change while it lasts. Outside a run
// every ask reads. Runs may nest; the inner one reads anew, and the outer
// value answers again after it.

namespace kestrel {

template <bool (*Lesen)()>
class CLaufWert {
public:
    CLaufWert() : m_pVorher(laufend()), m_bWert(Lesen()) { laufend() = this; }
    ~CLaufWert() { laufend() = m_pVorher; }
    CLaufWert(const CLaufWert&) = delete;
    CLaufWert& operator=(const CLaufWert&) = delete;

    // The innermost run's value, else a fresh read.
    static bool Wert() {
        const CLaufWert* lauf = laufend();
        return lauf ? lauf->m_bWert : Lesen();
    }

private:
    static const CLaufWert*& laufend() {
        static const CLaufWert* lauf = nullptr;
        return lauf;
    }

    const CLaufWert* m_pVorher;
    bool m_bWert;
};

}  // namespace kestrel
