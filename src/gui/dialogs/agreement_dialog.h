#pragma once
// The user agreement shown once before the first login. Declining ends the run.
#include <QDialog>

namespace qdx {

class TOKBottomDlgContract : public QDialog {
    Q_OBJECT
public:
    explicit TOKBottomDlgContract(QWidget* parent = nullptr);
};

} // namespace qdx
