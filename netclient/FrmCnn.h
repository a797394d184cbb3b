#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace orv {
class clnmain;

// What the connect dialog says of a teacher's name typed into it ("请输入用户名！",
// "您输入的用户名过长！" past 16 characters, "用户名不能含有逗号！"); empty
// where it takes the name.
QString NameRefusal(const QString& typed);

// The connect dialog "连接服务器": the teacher's name and the server's address;
// "连接" checks them and hands them to the client window, which connects.
// The dialog stays up while the attempt runs, saying where it connects, its
// input locked and "取消" turned into "放弃", until the server answers or the
// attempt fails: the teacher is never left without a window.
class FrmCnn : public QDialog {
    Q_OBJECT
public:
    explicit FrmCnn(clnmain& client, QWidget* parent = nullptr);

    // Empties both boxes, as a freshly loaded dialog shows them.
    void clearInput();
    // An attempt to connect to `address` runs, or ended.
    void showConnecting(const QString& address);
    void showInput();
    bool isConnecting() const { return m_connecting; }

    QLabel* LabelUser = nullptr;
    QLineEdit* TextUser = nullptr;
    QLabel* LabelIP = nullptr;
    QLineEdit* TextSvrIP = nullptr;
    QPushButton* CmdCnn = nullptr;
    QPushButton* CmdCancel = nullptr;
    QLabel* LabelState = nullptr; // where an attempt connects

    void CmdCnn_Click();
    void CmdCancel_Click();

protected:
    // Esc acts as the button beside "连接"; the close box gives up an attempt
    // and closes the dialog as "取消" does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    // An attempt runs while `state` says where it connects; empty, the input is the teacher's again.
    void showState(const QString& state);

    clnmain& m_client;
    bool m_connecting = false;
};

} // namespace orv
