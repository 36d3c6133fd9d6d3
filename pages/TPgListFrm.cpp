#include "pages/TPgListFrm.h"

TPgListFrm* PgListFrm = nullptr;

TPgListFrm::TPgListFrm(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("PgListFrm"));
}
