#pragma once
// The small dialogs around the heat-generator database: its terms of use
// (551), the reminder to order an update with the order form (427), and the
// choice between updating an identical heat generator and adding one (196).

#include <QDialog>

#include <string>

class QTextEdit;

namespace kestrel {

// Profile keys of the terms and of the reminder.
inline constexpr const char* kHaftungSection = "WRZ";
inline constexpr const char* kHaftungKey = "Haftung";  // 0 not asked, 1 accepted, 2 declined

// True when the reminder is due: "Datenbank"/"Anzeige_W" is 0 and more than
// 399 whole days lie between the first of the month of "Datenbank"/"Stand_W"
// (year/month, default "2000/06", local time) and now. A text without "/",
// a year below 1900 or a month outside 1 to 12 gives no reminder.
bool WdbErinnerungFaellig();

class CDlgWrzDbInfo : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 551;
    explicit CDlgWrzDbInfo(QWidget* parent = nullptr);

    std::string m_strDatei = "waermedb.dat";  // in the program folder
    std::string m_strCaption;                 // replaces the window's caption when set
    QTextEdit* Text() const;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { done(2); }

private:
    bool m_bGeladen = false;
};

class CDlgWdbBestell : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 427;
    explicit CDlgWdbBestell(QWidget* parent = nullptr);

    int m_bNichtMehr = 0;  // 1008
    // The supplier's order address: firm, street, post code and town,
    // telephone, fax (profile settings of the product, empty by default).
    std::string m_strFirma, m_strStrasse, m_strOrt, m_strTel, m_strFax;

    void OnBestellung();

protected:
    void reject() override { done(1); }
};

class CDlgWDBEntscheid : public QDialog {
    Q_OBJECT
public:
    static constexpr int kTemplate = 196;
    explicit CDlgWDBEntscheid(QWidget* parent = nullptr);

    // 0 update the existing record, 1 add a new one; -1 nothing chosen.
    int m_nWahl = -1;

protected:
    void reject() override { done(2); }
};

}  // namespace kestrel
