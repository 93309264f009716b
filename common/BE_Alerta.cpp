/*
 * Turns the device's raw alerts into alert-bar entries using two constant tables. Rules are
 * matched on both unit and type, and summaries are matched on type for recycler units only.
 * AlertasDeDispositivo first walks the alerts in the device's order, adding one entry for each
 * matching rule. It then appends each summary whose type some recycler alert carries.
 * QT_TRANSLATE_NOOP only marks the texts for extraction, so the stored strings stay untranslated.
 */
#include "common/BE_Alerta.h"

#include <QtGlobal>

namespace {

using A = TAccionAlerta;
using S = TTipoAlerta;

// The texts of the alert bar, one table, marked for translation.
struct TReglaAlerta {
    // A device alert produces this rule's entry only when both its unit and its type match these
    // values.
    int32_t fuente, tipo;
    A accion;
    S severidad;
    const char* texto;
};

// Only units 3, 4 and 5 have rules here, so any other unit and type pair adds no per-alert entry.
constexpr TReglaAlerta kReglas[] = {
    {3, 0, A::taRetirarCaseteMonedas, S::taProhibido,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "SISTEMA DETENIDO. EL CASETE DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA BARRA "
                       "PARA RETIRAR EL CASETE DE MONEDAS")},
    {3, 3, A::taRetirarCaseteMonedas, S::taAtencion,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "CASETE DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL "
                       "CASETE DE MONEDAS")},
    {4, 0, A::taRetirarCaseteBilletes, S::taProhibido,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "SISTEMA DETENIDO. EL CASETE DE BILLETES ESTA LLENO. PULSE SOBRE ESTA "
                       "BARRA PARA RETIRAR EL CASETE DE BILLETES")},
    {4, 3, A::taRetirarCaseteBilletes, S::taAtencion,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "CASETE DE BILLETES CASI LLENO. PULSE SOBRE ESTA BARRA PARA RETIRAR EL "
                       "CASETE DE BILLETES")},
    {5, 0, A::taRetirarMonedas, S::taProhibido,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "SISTEMA DETENIDO. EL DISPENSADOR DE MONEDAS ESTA LLENO. PULSE SOBRE ESTA "
                       "BARRA PARA AJUSTAR NIVELES")},
    {5, 3, A::taRetirarMonedas, S::taAtencion,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "DISPENSADOR DE MONEDAS CASI LLENO. PULSE SOBRE ESTA BARRA PARA AJUSTAR "
                       "NIVELES")},
    {5, 5, A::taRetirarMonedas, S::taAtencion,
     QT_TRANSLATE_NOOP("TBEAlerta", "NIVELES DE MONEDAS DESCOMPENSADOS")},
};

// The recyclers (units 1 and 2) summarise their level alerts by type, once each.
struct TResumenAlerta {
    int32_t tipo;
    S severidad;
    const char* texto;
};

constexpr TResumenAlerta kResumenes[] = {
    {0, S::taAtencion,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "NIVELES DE MONEDAS DESCOMPENSADOS. PULSE SOBRE ESTA BARRA PARA AJUSTAR "
                       "NIVELES")},
    {1, S::taProhibido,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "MONEDA INHIBIDA. PULSE SOBRE ESTA BARRA PARA AJUSTAR NIVELES")},
    {2, S::taAviso,
     QT_TRANSLATE_NOOP("TBEAlerta",
                       "NIVEL DE MONEDAS / BILLETES BAJO MINIMO. PULSE SOBRE ESTA BARRA PARA "
                       "AJUSTAR NIVELES")},
};

bool EsReciclador(int32_t fuente) {
    return fuente == 1 || fuente == 2;
}

}  // namespace

TListaAlertas AlertasDeDispositivo(const std::vector<TAlertaDispositivo>& alertas) {
    TListaAlertas lista;
    // Nothing is deduplicated: a device alert that appears twice adds its entry twice.
    for (const auto& a : alertas)
        for (const auto& r : kReglas)
            if (r.fuente == a.Fuente && r.tipo == a.Tipo)
                lista.emplace_back(r.accion, r.texto, "", r.severidad);
    // The summaries run in the outer loop, so their order follows kResumenes rather than the
    // device. The break keeps one summary per type. For example, alerts {1,2}, {2,2} and {3,0}
    // give the full coin cassette entry, then a single low-level summary.
    for (const auto& resumen : kResumenes) {
        for (const auto& a : alertas) {
            if (EsReciclador(a.Fuente) && a.Tipo == resumen.tipo) {
                // Every summary asks for a load (taCargar) and carries no pieces text.
                lista.emplace_back(A::taCargar, resumen.texto, "", resumen.severidad);
                break;
            }
        }
    }
    return lista;
}
