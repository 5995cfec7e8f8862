/*
 * Validates, reads and writes a cost centre's goals (PPT_Metas), their activities
 * (PPT_Actividades) and the quarterly progress of both. Grid rows hold their figures as text,
 * which becomes exact money text through ImportesMeta before it is bound to a statement. The
 * Valida functions return the first refusal found, with its message and the field to focus, or
 * nothing when the capture passes. GuardaMeta and GuardaAvance convert their figures before
 * opening a transaction and reach Confirma only after the last statement has succeeded. When a
 * save fails, TextoErrorGuardado builds the message from the connection's first error, so call it
 * before that connection is used again.
 */
#include "budget/metas.h"

#include <QSet>
#include <functional>

#include "accountinglink/contexto_sesion.h"
#include "budget/ccostos_usuario.h"
#include "accountinglink/mascaras_contables.h"
#include "accountinglink/nombres_contables.h"
#include "core/basedatos.h"
#include "core/limites_columna.h"
#include "core/moneda_bd.h"
#include "core/valores.h"
#include "platform/sql/transaccion.h"

namespace provexa {

namespace {

// Figures typed in the grid are stored as money, four decimals, as their exact digits: nothing
// when the text is no number or does not fit the NUMERIC(18,4) column.
std::optional<Moneda> ImporteMeta(const QString& texto) { return ImporteCapturado(texto.trimmed()); }


// The figures a save writes for a row (events and cost, or the four quarters): nothing when one
// is no number or does not fit its column.
std::optional<QVariantList> ImportesMeta(std::initializer_list<QString> textos)
{
    // The figures keep the order of the texts given, because callers bind the list straight to
    // consecutive placeholders. One bad figure discards the whole list, so a row is never half
    // converted.
    QVariantList v;
    for (const QString& t : textos) {
        const std::optional<Moneda> m = ImporteMeta(t);
        if (!m) return std::nullopt;
        v << m->Texto();
    }
    return v;
}

}  // namespace

QString TextoCifraMeta(Moneda v)
{
    // Relies on Texto giving a decimal part: "12.5000" becomes "12.5", and "100.0000" loses its
    // zeros down to "100." and then the point. Without that point the loop would eat the zeros of
    // the whole number too.
    QString t = v.Texto();
    while (t.endsWith(QLatin1Char('0'))) t.chop(1);
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    return t;
}

QString textos::ActividadDuplicada(const QString& clave)
{
    return QStringLiteral("La Actividad ") + clave + QStringLiteral(" ya esta Registrada, Verifique...");
}

// Keeps a failed read (Fallo) apart from a goal that is not there (NoExiste), and fills `meta`
// only when it returns Existe.
LecturaMeta LeeMeta(const ConexionRef& con, const QString& ccosto, int clave, Meta& meta)
{
    const RecordsetRef rs = EjecutaSP(con, false,
                                      QStringLiteral("SELECT MET_CCostos, MET_Clave, MET_Descripcion, MET_Meta, "
                                                     "MET_AvanceTrim1, MET_AvanceTrim2, MET_AvanceTrim3, MET_AvanceTrim4 "
                                                     "FROM PPT_Metas WHERE MET_CCostos = ? AND MET_Clave = ?"),
                                      {ccosto, clave});
    if (!rs) return LecturaMeta::Fallo;
    if (rs->EOF_()) return LecturaMeta::NoExiste;
    meta.ccosto = NuloATexto(rs->Campo(QStringLiteral("MET_CCostos")));
    meta.clave = NuloALargo(rs->Campo(QStringLiteral("MET_Clave")));
    meta.descripcion = NuloATexto(rs->Campo(QStringLiteral("MET_Descripcion")));
    meta.meta = LeeMoneda(rs->Campo(QStringLiteral("MET_Meta")));
    // Quarters count from 0 in the array and from 1 in the column names, so avance[0] comes from
    // MET_AvanceTrim1.
    for (int t = 0; t < 4; ++t)
        meta.avance[t] = NuloABooleano(rs->Campo(QStringLiteral("MET_AvanceTrim%1").arg(t + 1)));
    return LecturaMeta::Existe;
}

bool LeeActividades(const ConexionRef& con, const QString& ccosto, int meta, std::vector<Actividad>& actividades)
{
    // Emptied before the read, so after a failure the caller holds no activities of a goal read
    // earlier.
    actividades.clear();
    const RecordsetRef rs =
        EjecutaSP(con, false,
                  QStringLiteral("SELECT ACT_Clave, ACT_Descripcion, ACT_NoEventos, ACT_Costo, ACT_Meses, ACT_Responsable, "
                                 "ACT_Trim1, ACT_Trim2, ACT_Trim3, ACT_Trim4 FROM PPT_Actividades "
                                 "WHERE ACT_CCostos = ? AND ACT_Meta = ? ORDER BY ACT_Clave"),
                  {ccosto, meta});
    if (!rs) return false;
    for (rs->MoveFirst(); !rs->EOF_(); rs->MoveNext()) {
        Actividad a;
        a.clave = NuloALargo(rs->Campo(QStringLiteral("ACT_Clave")));
        a.descripcion = NuloATexto(rs->Campo(QStringLiteral("ACT_Descripcion")));
        a.eventos = LeeMoneda(rs->Campo(QStringLiteral("ACT_NoEventos")));
        a.costo = LeeMoneda(rs->Campo(QStringLiteral("ACT_Costo")));
        a.meses = NuloATexto(rs->Campo(QStringLiteral("ACT_Meses")));
        a.responsable = NuloATexto(rs->Campo(QStringLiteral("ACT_Responsable")));
        for (int t = 0; t < 4; ++t) a.trimestre[t] = LeeMoneda(rs->Campo(QStringLiteral("ACT_Trim%1").arg(t + 1)));
        actividades.push_back(a);
    }
    return true;
}

// Decides which rows count for a goal: incomplete ones are passed over by the checks and are not
// written. It asks for four non-blank texts and two amounts above zero; the quarter figures play
// no part. It does not prove that the amounts fit their columns, which is why callers also run
// ImportesMeta.
bool RenglonCompleto(const RenglonActividad& r)
{
    return !r.clave.trimmed().isEmpty() && !r.descripcion.trimmed().isEmpty() && !r.meses.trimmed().isEmpty() &&
           !r.responsable.trimmed().isEmpty() && TextoAMoneda(r.eventos) > Moneda() && TextoAMoneda(r.costo) > Moneda();
}

// The zero amounts keep a new row incomplete, so GuardaMeta does not write it until the user fills
// it in.
RenglonActividad RenglonNuevo(const QString& clave)
{
    RenglonActividad r;
    r.clave = clave;
    r.eventos = QStringLiteral("0");
    r.costo = QStringLiteral("0");
    return r;
}

// Counts on from the row given, not from the highest number in the grid: after "7" comes 8 even if
// another row already has 8. RechazoCapturaMeta catches the repeat once both rows are complete.
QString ClaveSiguiente(const RenglonActividad& anterior) { return TextoNumero(Val(anterior.clave) + 1); }

// The duplicate check and the statements that write or keep activities share this conversion, so
// two texts that give one number are treated as the same activity in each of them.
int NumeroActividad(const QString& clave) { return TextoALargo(clave); }

RenglonActividad RenglonDeActividad(const Actividad& a)
{
    RenglonActividad r;
    r.clave = QString::number(a.clave);
    r.descripcion = a.descripcion;
    r.eventos = TextoCifraMeta(a.eventos);
    r.costo = TextoCifraMeta(a.costo);
    r.meses = a.meses;
    r.responsable = a.responsable;
    for (int t = 0; t < 4; ++t) r.trimestre[t] = TextoCifraMeta(a.trimestre[t]);
    return r;
}

QString RellenaCCostoMeta(const QString& texto, int anchoPrimerNivel)
{
    const QString t = texto.trimmed();
    const double v = Val(t);
    // Tested before the length, so "0000" gives an empty text although it is long enough. With a
    // width of 4, "1201" comes back as typed, while "12" goes on to be padded.
    if (v <= 0) return {};
    if (t.size() >= anchoPrimerNivel) return t;
    return RellenaCeros(v, anchoPrimerNivel);
}

// Looks for the centre's name first, then at its level, and last at the user's access, which is
// consulted for last-level centres only. `nombre`, when given, is set even on a refusal, and is
// then empty if the centre has no name.
std::optional<RechazoMeta> ValidaCCostoMeta(const ContextoSesion& ctx, const QString& ccosto, bool alGuardar,
                                            QString* nombre)
{
    const QString n = ccosto.trimmed().isEmpty() ? QString() : BuscaNombreCCosto(ctx.contable, ccosto);
    if (nombre) *nombre = n;
    if (n.isEmpty()) {
        // A blank code skips the lookup and lands here with an unknown one. `alGuardar` only
        // changes how the refusal is worded and titled.
        if (alGuardar) return RechazoMeta{textos::kFaltaCCosto, Icono::Informacion, {}, CampoMeta::CCosto};
        return RechazoMeta{textos::kCCostoNoExiste, Icono::Informacion, textos::kTituloCCostos, CampoMeta::CCosto};
    }
    if (!EsUltimoNivel(ctx.contable, ccosto, kTipoCCosto)) return std::nullopt;
    switch (AccesoCCostoUsuario(ctx, ccosto)) {
    case AccesoCCosto::Permitido: return std::nullopt;
    case AccesoCCosto::SinCentrosAutorizados:
        return RechazoMeta{textos::kSinCentrosAutorizados, Icono::Critico, textos::kTituloCCostos, CampoMeta::CCosto};
    case AccesoCCosto::NoPermitido:
        return RechazoMeta{textos::kCCostoNoValido, Icono::Critico, textos::kTituloCCostos, CampoMeta::CCosto};
    }
    return std::nullopt;
}

namespace {

// Goal number, description and quantity, shared by the goal and progress saves.
std::optional<RechazoMeta> ValidaEncabezado(const QString& clave, const QString& descripcion, const QString& meta)
{
    if (Val(clave) <= 0) return RechazoMeta{textos::kFaltaClaveMeta, Icono::Informacion, {}, CampoMeta::Clave};
    if (descripcion.trimmed().isEmpty())
        return RechazoMeta{textos::kFaltaDescripcionMeta, Icono::Informacion, {}, CampoMeta::Descripcion};
    // Two separate refusals: a quantity not above zero counts as missing, while a positive one
    // that cannot be stored exactly is reported as invalid.
    if (Val(meta) <= 0) return RechazoMeta{textos::kFaltaCantidadMeta, Icono::Informacion, {}, CampoMeta::Clave};
    if (!ImporteMeta(meta)) return RechazoMeta{textos::kCantidadMetaInvalida, Icono::Critico, {}, CampoMeta::Clave};
    return std::nullopt;
}

// What the goal window refuses in the goal itself (its header and its rows), apart from the
// cost centre the user may use: both the window's check and the save run it.
std::optional<RechazoMeta> RechazoCapturaMeta(const CapturaMeta& c)
{
    if (auto r = ValidaEncabezado(c.clave, c.descripcion, c.meta)) return r;
    bool alguna = false;
    QSet<int> claves;
    for (const RenglonActividad& r : c.renglones) {
        // Incomplete rows neither block the save nor count as repeats, but at least one complete
        // row is required. Rows numbered 1, 2 and an unfinished 2 therefore pass.
        if (!RenglonCompleto(r)) continue;
        alguna = true;
        if (!ImportesMeta({r.eventos, r.costo}))
            return RechazoMeta{textos::CifraActividadInvalida(r.clave.trimmed()), Icono::Critico, {},
                               CampoMeta::Actividades};
        // Two rows of one number would write one activity over the other.
        if (claves.contains(NumeroActividad(r.clave)))
            return RechazoMeta{textos::ActividadDuplicada(r.clave.trimmed()), Icono::Critico, textos::kTituloDuplicado,
                               CampoMeta::Actividades};
        claves.insert(NumeroActividad(r.clave));
    }
    if (!alguna) return RechazoMeta{textos::kFaltaActividad, Icono::Informacion, {}, CampoMeta::Actividades};
    return std::nullopt;
}

}  // namespace

std::optional<RechazoMeta> ValidaMeta(const ContextoSesion& ctx, const CapturaMeta& c)
{
    // The cost centre goes first and is not part of RechazoCapturaMeta, so GuardaMeta does not
    // repeat this check.
    if (auto r = ValidaCCostoMeta(ctx, c.ccosto, true)) return r;
    return RechazoCapturaMeta(c);
}

bool GuardaMeta(const ConexionRef& con, const CapturaMeta& c)
{
    // A goal the window would refuse is refused for every caller, its message left on the
    // connection as a refused value's is (what TextoErrorGuardado shows).
    if (const auto r = RechazoCapturaMeta(c)) return RegistraValorNoCabe(*con, r->texto);
    const int clave = TextoALargo(c.clave);
    // Nothing written rather than a figure stored as another (ValidaMeta names it to the user).
    const std::optional<Moneda> meta = ImporteMeta(c.meta);
    if (!meta) return false;
    // Uses the same RenglonCompleto test as the write loop further down. That loop dereferences
    // ImportesMeta without looking, so the two conditions must stay alike.
    for (const RenglonActividad& r : c.renglones)
        if (RenglonCompleto(r) && !ImportesMeta({r.eventos, r.costo})) return false;
    const QString cantidad = meta->Texto();
    sql::Transaccion t(*con);
    if (!t) return false;
    // The count steers what follows: negative is a failure, 0 means the goal does not exist yet
    // and is inserted, and above 0 it has been updated. The quarter marks are not named here, so
    // editing a goal keeps its recorded progress.
    const int n = con->EjecutaCambio(QStringLiteral("UPDATE PPT_Metas SET MET_Descripcion = ?, MET_Meta = ? "
                                                    "WHERE MET_CCostos = ? AND MET_Clave = ?"),
                                     {c.descripcion, cantidad, c.ccosto, clave});
    if (n < 0) return false;
    if (n == 0 && !con->Ejecuta(QStringLiteral("INSERT INTO PPT_Metas (MET_CCostos, MET_Clave, MET_Descripcion, MET_Meta) "
                                               "VALUES (?, ?, ?, ?)"),
                                {c.ccosto, clave, c.descripcion, cantidad}))
        return false;
    // Only the activities whose rows were taken out of the grid go; a row still there but
    // incomplete is not written, and its stored activity stays as it was.
    QStringList marcas;
    QVariantList valores{c.ccosto, clave};
    // Collects the numbers to keep, incomplete rows included. With 1, 2 and 3 stored and the grid
    // holding 1 and an unfinished 3, the list is (1, 3) and only activity 2 is deleted.
    for (const RenglonActividad& r : c.renglones) {
        if (r.clave.trimmed().isEmpty()) continue;
        marcas << QStringLiteral("?");
        valores << NumeroActividad(r.clave);
    }
    QString borra = QStringLiteral("DELETE FROM PPT_Actividades WHERE ACT_CCostos = ? AND ACT_Meta = ?");
    // An empty NOT IN () is not valid SQL, hence the condition. RechazoCapturaMeta has already
    // required a complete row, whose number is never blank, so the list has at least one entry
    // here.
    if (!marcas.isEmpty()) borra += QStringLiteral(" AND ACT_Clave NOT IN (") + marcas.join(QStringLiteral(", ")) + ')';
    if (!con->Ejecuta(borra, valores)) return false;
    for (const RenglonActividad& r : c.renglones) {
        if (!RenglonCompleto(r)) continue;
        const QVariantList importes = *ImportesMeta({r.eventos, r.costo});  // checked before the transaction
        // One list of values serves both statements below. The INSERT names its columns in the
        // order of the UPDATE's placeholders, keys last; reorder one and the list and the other
        // must follow.
        const QVariantList datos = QVariantList{r.descripcion.trimmed()} + importes +
                                   QVariantList{r.meses.trimmed(), r.responsable.trimmed(), c.ccosto, clave,
                                                NumeroActividad(r.clave)};
        // The quarter figures are left out, so saving a goal does not disturb the progress
        // GuardaAvance stored for its activities.
        const int m = con->EjecutaCambio(
            QStringLiteral("UPDATE PPT_Actividades SET ACT_Descripcion = ?, ACT_NoEventos = ?, ACT_Costo = ?, "
                           "ACT_Meses = ?, ACT_Responsable = ? WHERE ACT_CCostos = ? AND ACT_Meta = ? AND ACT_Clave = ?"),
            datos);
        if (m < 0) return false;
        if (m == 0 &&
            !con->Ejecuta(QStringLiteral("INSERT INTO PPT_Actividades (ACT_Descripcion, ACT_NoEventos, ACT_Costo, "
                                         "ACT_Meses, ACT_Responsable, ACT_CCostos, ACT_Meta, ACT_Clave) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                          datos))
            return false;
    }
    return t.Confirma();
}

bool EliminaMeta(const ConexionRef& con, const QString& ccosto, int clave)
{
    sql::Transaccion t(*con);
    if (!t) return false;
    // Activities go before the goal they belong to. The chain stops at the first failure, so
    // Confirma runs only when both deletes succeeded.
    return con->Ejecuta(QStringLiteral("DELETE FROM PPT_Actividades WHERE ACT_CCostos = ? AND ACT_Meta = ?"),
                        {ccosto, clave}) &&
           con->Ejecuta(QStringLiteral("DELETE FROM PPT_Metas WHERE MET_CCostos = ? AND MET_Clave = ?"),
                        {ccosto, clave}) &&
           t.Confirma();
}

std::optional<RechazoMeta> ValidaAvance(const ContextoSesion& ctx, const CapturaAvance& c)
{
    if (auto r = ValidaCCostoMeta(ctx, c.ccosto, true)) return r;
    if (auto r = ValidaEncabezado(c.clave, c.descripcion, c.meta)) {
        r->foco = CampoMeta::Clave;  // the description and quantity are labels here
        return r;
    }
    // Without a quarter open there is no column to mark; nothing may be written as progress.
    if (c.trimestre < 1 || c.trimestre > 4)
        return RechazoMeta{textos::kSinTrimestre, Icono::Informacion, {}, CampoMeta::Clave};
    // Checks each row, complete or not, because GuardaAvance writes the quarters of them all.
    for (const RenglonActividad& r : c.renglones)
        if (!ImportesMeta({r.trimestre[0], r.trimestre[1], r.trimestre[2], r.trimestre[3]}))
            return RechazoMeta{textos::CifraActividadInvalida(r.clave.trimmed()), Icono::Critico, {},
                               CampoMeta::Actividades};
    return std::nullopt;
}

bool GuardaAvance(const ConexionRef& con, const CapturaAvance& c)
{
    if (c.trimestre < 1 || c.trimestre > 4) return false;
    const int clave = TextoALargo(c.clave);
    // Nothing written rather than a quarter stored as another figure (ValidaAvance names it).
    std::vector<QVariantList> trimestres;
    // Converts the rows up front, one entry per row in the same order; the update loop pairs
    // `trimestres[i]` with `c.renglones[i]`, so no row may be skipped here.
    for (const RenglonActividad& r : c.renglones) {
        const auto v = ImportesMeta({r.trimestre[0], r.trimestre[1], r.trimestre[2], r.trimestre[3]});
        if (!v) return false;
        trimestres.push_back(*v);
    }
    sql::Transaccion t(*con);
    if (!t) return false;
    // The quarter's column is one of four fixed names, chosen by number.
    const QString marca = QStringLiteral("MET_AvanceTrim%1").arg(c.trimestre);
    // Marks just the chosen quarter on the goal, whereas the activity updates below rewrite the
    // four quarter figures together.
    if (!con->Ejecuta(QStringLiteral("UPDATE PPT_Metas SET %1 = 1 WHERE MET_CCostos = ? AND MET_Clave = ?").arg(marca),
                      {c.ccosto, clave}))
        return false;
    for (size_t i = 0; i < c.renglones.size(); ++i)
        if (!con->Ejecuta(QStringLiteral("UPDATE PPT_Actividades SET ACT_Trim1 = ?, ACT_Trim2 = ?, ACT_Trim3 = ?, "
                                         "ACT_Trim4 = ? WHERE ACT_CCostos = ? AND ACT_Meta = ? AND ACT_Clave = ?"),
                          trimestres[i] + QVariantList{c.ccosto, clave, NumeroActividad(c.renglones[i].clave)}))
            return false;
    return t.Confirma();
}

QString TextoErrorGuardado(const ConexionRef& con)
{
    // Number 0 and an empty description remain when the connection holds no error. Otherwise the
    // first error is shown, which includes the refusal text GuardaMeta records.
    long numero = 0;
    QString descripcion;
    if (!con->Errors().isEmpty()) {
        numero = con->Errors().first().nativo;
        descripcion = con->Errors().first().descripcion;
    }
    return QStringLiteral("Error No. ") + QString::number(numero) + QStringLiteral("\r") +
           QStringLiteral("Descripción: ") + descripcion;
}

// Tells whether a goal of the centre still lacks the mark of the quarter before `trimBlock`. No
// value means the read failed, which callers must not take for false.
std::optional<bool> FaltaAvanceTrimestral(const ConexionRef& con, int trimBlock, const QDate& fecha,
                                          const QString& ccostoPrimerNivel)
{
    // (month + 2) / 3 is the calendar quarter in whole division: March gives 5 / 3 = 1, April 6 /
    // 3 = 2, December 14 / 3 = 4. A date in May with `trimBlock` 2 goes on to look at
    // MET_AvanceTrim1. Quarter 1 answers false because no earlier column exists to look at.
    if (trimBlock < 2 || trimBlock > 4 || !fecha.isValid() || (fecha.month() + 2) / 3 != trimBlock) return false;
    // The column is one of three fixed names, chosen by the bounded quarter.
    const QString columna = QStringLiteral("MET_AvanceTrim%1").arg(trimBlock - 1);
    const RecordsetRef rs =
        LeeConReintento(con, QStringLiteral("SELECT MET_Clave FROM PPT_Metas WHERE MET_CCostos = ? AND ") + columna +
                                 QStringLiteral(" = 0"),
                        {ccostoPrimerNivel.trimmed()});
    if (!rs) return std::nullopt;
    return !rs->EOF_();
}

}  // namespace provexa
