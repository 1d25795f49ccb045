#include "admin/grunnlagsdata/Side.h"

#include "admin/FRMGrunnlagsdata.h"
#include "core/help/Hjelp.h"

TGrunnlagSide::TGrunnlagSide(TFRM_Grunnlagsdata& ramme, const char* navn, int hjelpEmne)
    : QWidget(nullptr), m_ramme(ramme) {
    setObjectName(QString::fromUtf8(navn));
    if (hjelpEmne > 0)
        setProperty(Hjelp::kHjelpEmne, hjelpEmne);
}

bool TGrunnlagSide::redigerbar() const {
    return m_ramme.Redigerbar();
}
