#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {
class clnmain;

// The connect dialog "连接服务器": the teacher's name and the server's address;
// "连接" checks them and hands them to the client window, which connects.
class FrmCnn : public QDialog {
    Q_OBJECT
public:
    explicit FrmCnn(clnmain& client, QWidget* parent = nullptr);

    // Empties both boxes, as a freshly loaded dialog shows them.
    void clearInput();

    QLabel* LabelUser = nullptr;
    QLineEdit* TextUser = nullptr;
    QLabel* LabelIP = nullptr;
    QLineEdit* TextSvrIP = nullptr;
    QPushButton* CmdCnn = nullptr;
    QPushButton* CmdCancel = nullptr;

    void CmdCnn_Click();
    void CmdCancel_Click();

protected:
    void reject() override; // Esc and the close box act as "取消"

private:
    clnmain& m_client;
};

} // namespace orv
