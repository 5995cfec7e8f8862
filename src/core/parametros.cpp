/*
 * Fills the process-wide company record from three tables in turn, and the institution record from
 * the first of them. Each load runs one query through LeeFila and copies the row through a Lector,
 * which stops at its first error. The company row must exist; the parameter and caption rows may
 * be absent, and fixed defaults then take their place. LeerParametros finally copies the four
 * classification captions to globals used outside the record. NivelesEnUso and the level widths
 * read shared state, so they mean something only after the load that fills it.
 */
#include "core/parametros.h"

#include "core/basedatos.h"
#include "core/codigo_segmentado.h"
#include "core/lectura_interna.h"

namespace provexa {

namespace {

// The first three are raised while a row is read (by NoNulo, FaltaRegistro and Lee), the last by
// Longitud when a level has no width.
constexpr long kUsoNoValidoDeNulo = 94;
constexpr long kSinRegistroActual = 3021;
constexpr long kElementoNoEncontrado = 3265;
constexpr long kSubindiceFueraDeIntervalo = 9;

// Reads the columns of one row. A required column that is missing or Null raises the error
// and every later read does nothing, so the fields copied before it keep their new values.
class Lector {
public:
    explicit Lector(const RecordsetRef& rs) : rs_(rs) {}
    bool ok() const { return ok_; }

    // A bool as third argument selects this overload, where it means trimming and the column stays
    // required. A QString there selects the next one, where it replaces a Null and the text is
    // left untrimmed unless a fourth argument asks for it. So Texto(campo, "EMP_RFC", false) still
    // fails on Null.
    void Texto(QString& campo, const char* columna, bool recorta = true) { Requerido(campo, columna, recorta); }
    void Texto(QString& campo, const char* columna, const QString& siNulo, bool recorta = false)
    {
        QVariant v;
        if (!Lee(columna, v)) return;
        campo = v.isNull() ? siNulo : (recorta ? v.toString().trimmed() : v.toString());
    }
    void Logico(bool& campo, const char* columna)
    {
        QVariant v;
        // Lee must come first, since it fills v; when either test fails the field keeps its old
        // value. Anything other than 0 counts as true, negative numbers included.
        if (Lee(columna, v) && NoNulo(v, columna)) campo = interno::NumeroDe(v) != 0;
    }
    void Logico(bool& campo, const char* columna, bool siNulo)
    {
        QVariant v;
        if (Lee(columna, v)) campo = v.isNull() ? siNulo : interno::NumeroDe(v) != 0;
    }
    template <typename T>
    void Numero(T& campo, const char* columna)
    {
        QVariant v;
        if (Lee(columna, v) && NoNulo(v, columna)) campo = T(interno::NumeroDe(v));
    }
    // T is deduced from both the field and siNulo, so the two types must agree exactly: a long
    // field needs 0L and a double field 0.0, as a plain 0 does not compile for them.
    template <typename T>
    void Numero(T& campo, const char* columna, T siNulo)
    {
        QVariant v;
        if (Lee(columna, v)) campo = v.isNull() ? siNulo : T(interno::NumeroDe(v));
    }

private:
    void Requerido(QString& campo, const char* columna, bool recorta)
    {
        QVariant v;
        if (Lee(columna, v) && NoNulo(v, columna)) campo = recorta ? v.toString().trimmed() : v.toString();
    }
    // False means v was not filled, either because an earlier read failed or because the column is
    // not in the row. A missing column is an error even for reads that have a default: siNulo
    // stands in for Null only.
    bool Lee(const char* columna, QVariant& v)
    {
        // Keeps the first error as the one reported, since later reads raise nothing over it.
        if (!ok_) return false;
        const QString nombre = QString::fromLatin1(columna);
        if (!rs_->TieneColumna(nombre)) {
            sql::Err().Raise(kElementoNoEncontrado,
                             QStringLiteral("No se encontró el elemento en la colección: %1").arg(nombre));
            ok_ = false;
            return false;
        }
        v = rs_->Campo(nombre);
        return true;
    }
    bool NoNulo(const QVariant& v, const char* columna)
    {
        if (!v.isNull()) return true;
        sql::Err().Raise(kUsoNoValidoDeNulo, QStringLiteral("Uso no válido de Null (%1)").arg(QLatin1String(columna)));
        ok_ = false;
        return false;
    }

    RecordsetRef rs_;
    bool ok_ = true;
};

// Runs a query whose single placeholder is the company key. A null result stands for failure, be
// it no connection or a query that gave no recordset, so callers test it before touching the row.
RecordsetRef LeeFila(const ConexionRef& con, int empresa, const QString& texto)
{
    LiberaRecordsetGlobal();
    if (!con) {
        sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        return nullptr;
    }
    return con->Ejecuta(texto, {empresa});
}

// Must be called on a recordset just opened, where being at the end means the query found no row.
// True means the error has already been raised; rs must not be null.
bool FaltaRegistro(const RecordsetRef& rs, int empresa)
{
    if (!rs->EOF_()) return false;
    sql::Err().Raise(kSinRegistroActual, QStringLiteral("No hay registro actual de la empresa %1.").arg(empresa));
    return true;
}

// Stands in for CopiaParametros when the company has no parameter row. It sets every field that
// function reads, so that loading a second company leaves nothing of the first; a field added to
// one must be added to the other. The values equal the Null defaults used there, except for the
// first three fields, which are required there and have none.
void ParametrosPorOmision(CParametros& p)
{
    // True here, though the class itself starts this field at false: a company without a parameter
    // row differs from a record never loaded.
    p.EMP_CambiarPartida = true;
    p.EMP_NombreAlmacenista.clear();
    p.EMP_NombreControldeInventarios.clear();
    for (QString* t : {&p.PAR_IdDoctoSMS, &p.PAR_IdDoctoSolCot, &p.PAR_IdDoctoCuadroCot, &p.PAR_IdDoctoOC,
                       &p.PAR_IdDoctoRO, &p.PAR_IdDoctoEC, &p.PAR_IdDoctoRQ, &p.PAR_IdDoctoDRQ, &p.PAR_IdDoctoOE,
                       &p.PAR_IdDoctoOS, &p.PAR_TextoPiePaginaCuadroCot, &p.PAR_NoPermiteSMSMensaje, &p.PAR_CuentaIVA,
                       &p.PAR_IdDoctoResguardo, &p.PAR_CtaIVARecuperacion, &p.PAR_CtaIVARecuperacion0,
                       &p.PAR_CtaIVARecuperacionE, &p.PAR_CtaIVARecuperacionAbono, &p.PAR_IdDoctoEtiquetaActivo,
                       &p.PAR_EtiquetaActivo1, &p.PAR_EtiquetaActivo2, &p.PAR_CtaCajaPagadora})
        t->clear();
    for (bool* b : {&p.PAR_RFCProveedor, &p.PAR_CapturaCtasSinRegEnPptos, &p.PAR_NoPermiteSMS,
                    &p.PAR_GenPolCtasOrdenConCC, &p.PAR_SepararIVA, &p.PAR_AgrupadorEnSMS, &p.PAR_IVARecuperacion,
                    &p.PAR_CarteraCtaProveedor, &p.PAR_CapturaFacturas, &p.PAR_MomentoPagadoCheque})
        *b = false;
    for (int* n : {&p.PAR_MaxRenCapturaSMS, &p.PAR_AlmacenEntregaDirecta, &p.PAR_TrimCapturaAvance, &p.PAR_TrimBlock,
                   &p.PAR_EspaciosInicioEtiquetaActivo, &p.PAR_GrupoVehiculos, &p.PAR_AnioEjercicio})
        *n = 0;
    for (long* n : {&p.PAR_FolioInicialSMS, &p.PAR_CONClaveDire, &p.PAR_CONClaveSubDire, &p.PAR_CONClaveDepa,
                    &p.PAR_CONEntregarEn, &p.PAR_CONUsarEn})
        *n = 0;
    // The one number whose default is not 0; CopiaParametros uses the same 2 for a Null.
    p.PAR_DecimalesRedondeo = 2;
    p.PAR_LimiteCajaPagadora = 0;
}

// Counterpart of CopiaEtiquetas for a company without a caption row, and it covers the same
// fields. The flags switch on the first two classification levels, so NivelesEnUso then gives 2,
// matching the two captions that are set.
void EtiquetasPorOmision(CParametros& p)
{
    p.EMP_Linea = true;
    p.EMP_Slinea = true;
    p.EMP_SSlinea = false;
    p.EMP_SSSlinea = false;
    p.EMP_NomLinea = QStringLiteral("CAPITULO");
    p.EMP_NomSLinea = QStringLiteral("PARTIDA");
    p.EMP_NomSSLinea.clear();
    p.EMP_NOMSSSLinea.clear();
    p.EMP_NombreDireccion = QStringLiteral("Dirección");
    p.EMP_NombreSubDireccion = QStringLiteral("SubDirección");
    p.EMP_NombreDepartamento = QStringLiteral("Departamento");
    p.EMP_NombreEntregarEn = QStringLiteral("Entregar en");
    p.EMP_NombreParaUsarEn = QStringLiteral("Para usar en");
    p.EMP_NombreSMSTipoOrdinaria = QStringLiteral("Ordinaria");
    p.EMP_NombreSMSTipoUrgente = QStringLiteral("Urgente");
    p.EMP_NombreSMSTipoContrato = QStringLiteral("Contrato");
    p.EMP_NombreSMSTipoAsignadaOrdinaria = QStringLiteral("Asignada Ordinaria");
    p.EMP_NombreSMSTipoAsignadaUrgente = QStringLiteral("Asignada Urgente");
    for (QString& t : p.EMP_CtaNivel) t.clear();
    for (QString& t : p.EMP_CCNivel) t.clear();
    p.EMP_NivelImprimirNombreCta = 0;
}

// Columns up to EMP_CapturarSolicitudesSinPresupuesto are required; from the next one on, a Null
// turns into false, 0 or an empty text. The fields are written straight into p, so a false result
// can leave a mix of new and old values.
bool CopiaEmpresa(CParametros& p, const RecordsetRef& rs)
{
    Lector l(rs);
    l.Texto(p.EMP_Provider, "EMP_Provider");
    l.Texto(p.EMP_DataSource, "EMP_DataSource");
    l.Texto(p.EMP_UserID, "EMP_UserID");
    l.Texto(p.EMP_Password, "EMP_Password");
    l.Texto(p.EMP_NombreBD, "EMP_NombreBD");
    l.Logico(p.EMP_TipoCodigoProducto, "EMP_TipoCodigoProducto");
    l.Texto(p.EMP_SegmentoProducto, "EMP_SegmentoProducto");
    l.Logico(p.EMP_EnlaceContable, "EMP_EnlaceContable");
    // The column is EMP_DBaseContable, without the field's ending.
    l.Texto(p.EMP_DBaseContableCta, "EMP_DBaseContable");
    l.Logico(p.EMP_CombinaCCostoSLI, "EMP_CombinaCCostoSLI");
    l.Numero(p.EMP_NivelDeAcoplamientoEnContab, "EMP_NivelDeAcoplamientoEnContab");
    l.Numero(p.EMP_ComparaPresupuestoAcumulado, "EMP_ComparaPresupuestoAcumulado");
    l.Logico(p.EMP_CapturarSolicitudesSinPresupuesto, "EMP_CapturarSolicitudesSinPresupuesto");
    // Here too the column name differs from the field's: it lacks "Por".
    l.Logico(p.EMP_SolicAutorizaAutomaticoPorDireccion, "EMP_SolicAutorizaAutomaticoDireccion", false);
    l.Logico(p.EMP_PttosValidarSoloCuenta, "EMP_PttosValidarSoloCuenta", false);
    l.Logico(p.EMP_PttosValidarCuentayCCosto, "EMP_PttosValidarCuentayCCosto", false);
    l.Logico(p.EMP_PttosValidarMixto, "EMP_PttosValidarMixto", false);
    l.Logico(p.EMP_UsaMetas, "EMP_UsaMetas", false);
    l.Numero(p.EMP_PttosNivelDeptoenCuenta, "EMP_PttosNivelDeptoenCuenta", 0);
    l.Numero(p.EMP_PttosNivelPartidaenCuenta, "EMP_PttosNivelPartidaenCuenta", 0);
    l.Numero(p.EMP_PttosNivelLineaenCuenta, "EMP_PttosNivelLineaenCuenta", 0);
    l.Numero(p.EMP_PttosNivelSubLineaenCuenta, "EMP_PttosNivelSubLineaenCuenta", 0);
    l.Numero(p.EMP_PttosNivelSubSubLineaenCuenta, "EMP_PttosNivelSubSubLineaenCuenta", 0);
    l.Numero(p.EMP_PttosNivelSubSubSubLineaenCuenta, "EMP_PttosNivelSubSubSubLineaenCuenta", 0);
    l.Logico(p.EMP_PttosValidarRequisiciones, "EMP_PttosValidarRequisiciones", false);
    l.Texto(p.EMP_CalleNumero, "EMP_CalleNumero", QString());
    l.Texto(p.EMP_Referencia, "EMP_Referencia", QString());
    l.Texto(p.EMP_Colonia, "EMP_Colonia", QString());
    l.Texto(p.EMP_Telefono, "EMP_Telefono", QString());
    l.Texto(p.EMP_Fax, "EMP_Fax", QString());
    l.Texto(p.EMP_Email, "EMP_Email", QString());
    l.Texto(p.EMP_Logotipo, "EMP_Logotipo", QString());
    return l.ok();
}

bool CopiaParametros(CParametros& p, const RecordsetRef& rs)
{
    Lector l(rs);
    // Fills a field with the EMP_ prefix from a PAR_ column of another name. It is required, so a
    // row with Null here fails the load, while having no row at all gives true.
    l.Logico(p.EMP_CambiarPartida, "PAR_ModificarPartida");
    // This false turns trimming off and is no default: a Null in either name column stops the
    // load.
    l.Texto(p.EMP_NombreAlmacenista, "PAR_NombreAlmacenista", false);
    l.Texto(p.EMP_NombreControldeInventarios, "PAR_NombreControlInventarios", false);
    // Passed as the Null replacement; being a QString, it also selects the overload that accepts
    // Null.
    const QString v;
    l.Texto(p.PAR_IdDoctoSMS, "PAR_IdDoctoSMS", v);
    l.Texto(p.PAR_IdDoctoSolCot, "PAR_IdDoctoSolCot", v);
    l.Texto(p.PAR_IdDoctoCuadroCot, "PAR_IdDoctoCuadroCot", v);
    l.Texto(p.PAR_IdDoctoOC, "PAR_IdDoctoOC", v);
    l.Texto(p.PAR_IdDoctoRO, "PAR_IdDoctoRO", v);
    l.Texto(p.PAR_IdDoctoEC, "PAR_IdDoctoEC", v);
    l.Texto(p.PAR_IdDoctoRQ, "PAR_IdDoctoRQ", v);
    l.Texto(p.PAR_IdDoctoDRQ, "PAR_IdDoctoDRQ", v);
    l.Texto(p.PAR_IdDoctoOE, "PAR_IdDoctoOE", v);
    l.Texto(p.PAR_IdDoctoOS, "PAR_IdDoctoOS", v);
    l.Logico(p.PAR_RFCProveedor, "PAR_RFCProveedor", false);
    l.Texto(p.PAR_TextoPiePaginaCuadroCot, "PAR_TextoPiePaginaCuadroCot", v);
    l.Numero(p.PAR_MaxRenCapturaSMS, "PAR_MaxRenCapturaSMS", 0);
    l.Logico(p.PAR_CapturaCtasSinRegEnPptos, "PAR_CapturaCtasSinRegEnPptos", false);
    l.Logico(p.PAR_NoPermiteSMS, "PAR_NoPermiteSMS", false);
    l.Texto(p.PAR_NoPermiteSMSMensaje, "PAR_NoPermiteSMSMensaje", v);
    l.Numero(p.PAR_AlmacenEntregaDirecta, "PAR_AlmacenEntregaDirecta", 0);
    l.Numero(p.PAR_FolioInicialSMS, "PAR_FolioInicialSMS", 0L);
    l.Numero(p.PAR_CONClaveDire, "PAR_CONClaveDire", 0L);
    l.Numero(p.PAR_CONClaveSubDire, "PAR_CONClaveSubDire", 0L);
    l.Numero(p.PAR_CONClaveDepa, "PAR_CONClaveDepa", 0L);
    l.Numero(p.PAR_CONEntregarEn, "PAR_CONEntregarEn", 0L);
    l.Numero(p.PAR_CONUsarEn, "PAR_CONUsarEn", 0L);
    l.Logico(p.PAR_GenPolCtasOrdenConCC, "PAR_GenPolCtasOrdenConCC", false);
    l.Logico(p.PAR_SepararIVA, "PAR_SepararIVA", false);
    l.Texto(p.PAR_CuentaIVA, "PAR_CuentaIVA", v);
    l.Numero(p.PAR_TrimCapturaAvance, "PAR_TrimCapturaAvance", 0);
    l.Numero(p.PAR_TrimBlock, "PAR_TrimBlock", 0);
    l.Logico(p.PAR_AgrupadorEnSMS, "PAR_AgrupadorEnSMS", false);
    l.Numero(p.PAR_DecimalesRedondeo, "PAR_DecimalesRedondeo", 2);
    l.Texto(p.PAR_IdDoctoResguardo, "PAR_IdDoctoResguardo", v);
    l.Logico(p.PAR_IVARecuperacion, "PAR_IVARecuperacion", false);
    l.Logico(p.PAR_CarteraCtaProveedor, "PAR_CarteraCtaProveedor", false);
    l.Texto(p.PAR_CtaIVARecuperacion, "PAR_CtaIVARecuperacion", v);
    l.Logico(p.PAR_CapturaFacturas, "PAR_CapturaFacturas", false);
    l.Texto(p.PAR_CtaIVARecuperacion0, "PAR_CtaIVARecuperacion0", v);
    l.Texto(p.PAR_CtaIVARecuperacionE, "PAR_CtaIVARecuperacionE", v);
    l.Texto(p.PAR_CtaIVARecuperacionAbono, "PAR_CtaIVARecuperacionAbono", v);
    l.Texto(p.PAR_IdDoctoEtiquetaActivo, "PAR_IdDoctoEtiquetaActivo", v);
    l.Texto(p.PAR_EtiquetaActivo1, "PAR_EtiquetaActivo1", v);
    l.Texto(p.PAR_EtiquetaActivo2, "PAR_EtiquetaActivo2", v);
    l.Numero(p.PAR_EspaciosInicioEtiquetaActivo, "PAR_EspaciosInicioEtiquetaActivo", 0);
    l.Numero(p.PAR_LimiteCajaPagadora, "PAR_LimiteCajaPagadora", 0.0);
    l.Texto(p.PAR_CtaCajaPagadora, "PAR_CtaCajaPagadora", v);
    l.Numero(p.PAR_GrupoVehiculos, "PAR_GrupoVehiculos", 0);
    l.Logico(p.PAR_MomentoPagadoCheque, "PAR_MomentoPagadoCheque", false);
    l.Numero(p.PAR_AnioEjercicio, "PAR_AnioEjercicio", 0);
    return l.ok();
}

// No column here has a Null default, so a row must be complete even for levels not in use: a Null
// in EMP_CtaNivel9 alone makes the whole load fail. Having no row is accepted, because
// EtiquetasPorOmision then applies.
bool CopiaEtiquetas(CParametros& p, const RecordsetRef& rs)
{
    Lector l(rs);
    l.Logico(p.EMP_Linea, "EMP_Linea");
    l.Logico(p.EMP_Slinea, "EMP_Slinea");
    l.Logico(p.EMP_SSlinea, "EMP_SSlinea");
    l.Logico(p.EMP_SSSlinea, "EMP_SSSlinea");
    l.Texto(p.EMP_NomLinea, "EMP_NomLinea");
    l.Texto(p.EMP_NomSLinea, "EMP_NomSLinea");
    l.Texto(p.EMP_NomSSLinea, "EMP_NomSSLinea");
    l.Texto(p.EMP_NOMSSSLinea, "EMP_NOMSSSLinea");
    l.Texto(p.EMP_NombreDireccion, "EMP_NombreDireccion");
    l.Texto(p.EMP_NombreSubDireccion, "EMP_NombreSubDireccion");
    l.Texto(p.EMP_NombreDepartamento, "EMP_NombreDepartamento");
    l.Texto(p.EMP_NombreEntregarEn, "EMP_NombreEntregarEn");
    l.Texto(p.EMP_NombreParaUsarEn, "EMP_NombreParaUsarEn");
    l.Texto(p.EMP_NombreSMSTipoOrdinaria, "EMP_NombreSMSTipoOrdinaria");
    l.Texto(p.EMP_NombreSMSTipoUrgente, "EMP_NombreSMSTipoUrgente");
    l.Texto(p.EMP_NombreSMSTipoContrato, "EMP_NombreSMSTipoContrato");
    l.Texto(p.EMP_NombreSMSTipoAsignadaOrdinaria, "EMP_NombreSMSTipoAsignadaOrdinaria");
    l.Texto(p.EMP_NombreSMSTipoAsignadaUrgente, "EMP_NombreSMSTipoAsignadaUrgente");
    // The null entry at 0 lets the level number serve as index in both arrays; the loop starts at
    // 1, so it is never read.
    static const char* const kCuentas[] = {nullptr, "EMP_CtaNivel1", "EMP_CtaNivel2", "EMP_CtaNivel3",
                                           "EMP_CtaNivel4", "EMP_CtaNivel5", "EMP_CtaNivel6",
                                           "EMP_CtaNivel7", "EMP_CtaNivel8", "EMP_CtaNivel9"};
    for (int i = 1; i <= 9; ++i) l.Texto(p.EMP_CtaNivel[i], kCuentas[i]);
    static const char* const kCentros[] = {nullptr, "EMP_CCNivel1", "EMP_CCNivel2", "EMP_CCNivel3",
                                           "EMP_CCNivel4", "EMP_CCNivel5"};
    for (int i = 1; i <= 5; ++i) l.Texto(p.EMP_CCNivel[i], kCentros[i]);
    l.Numero(p.EMP_NivelImprimirNombreCta, "EMP_NivelImprimirNombreCta");
    return l.ok();
}

// Unlike the row readers, this hands its error to ManejaErrorBD at once, so callers just receive
// 0. With an empty vector every level is out of range.
int Longitud(const std::vector<int>& longitudes, int nivel)
{
    // The test against 0 comes before the conversion to size_t, which would turn -1 into a huge
    // index.
    if (nivel >= 0 && nivel < int(longitudes.size())) return longitudes[size_t(nivel)];
    sql::Err().Raise(kSubindiceFueraDeIntervalo, QStringLiteral("Subíndice fuera del intervalo"));
    ManejaErrorBD();
    return 0;
}

}  // namespace

// Callers share one object, so a reload shows through every reference already held.
CParametros& Parametros()
{
    static CParametros p;
    return p;
}

// Counting stops at the first level switched off, whatever the later flags say: true, false, true,
// true gives 1.
int NivelesEnUso()
{
    const CParametros& p = Parametros();
    if (!p.EMP_Linea) return 0;
    if (!p.EMP_Slinea) return 1;
    if (!p.EMP_SSlinea) return 2;
    return p.EMP_SSSlinea ? 4 : 3;
}

CDBINSGRAL& DBINSGRAL()
{
    static CDBINSGRAL d;
    return d;
}

// The three stages run in order and stop at the first failure, without undoing what earlier stages
// stored. A caller that gets false should therefore not treat the record as the previous
// company's.
bool CParametros::LeerParametros(const ConexionRef& con, int empresa)
{
    auto rs = LeeFila(con, empresa, QStringLiteral("SELECT * FROM GEN_Empresa WHERE EMP_Clave = ?"));
    // The order matters: the null test protects FaltaRegistro, which in turn makes sure there is a
    // row for CopiaEmpresa to read.
    if (!rs || FaltaRegistro(rs, empresa) || !CopiaEmpresa(*this, rs)) return false;
    int segmentos = 0;
    // Needs the EMP_SegmentoProducto just read. The segments are set here, before the other two
    // tables, so they can change even when the load later fails; the count is not used further.
    DivideSegmentos(EMP_SegmentoProducto, gSegmentosProducto, segmentos);

    rs = LeeFila(con, empresa, QStringLiteral("SELECT * FROM GEN_Empresa_Parametros WHERE PAR_ClaveEmpresa = ?"));
    if (!rs) return false;
    // No row is a normal case here, unlike in GEN_Empresa.
    if (rs->EOF_()) ParametrosPorOmision(*this);
    else if (!CopiaParametros(*this, rs)) return false;

    rs = LeeFila(con, empresa, QStringLiteral("SELECT * FROM GEN_Empresa_EtiquetasNombres WHERE EMP_Clave = ?"));
    if (!rs) return false;
    if (rs->EOF_()) EtiquetasPorOmision(*this);
    else if (!CopiaEtiquetas(*this, rs)) return false;

    LiberaRecordsetGlobal();
    // These globals repeat the captions held in the record and are set only once all three stages
    // have succeeded. Code that changes the captions elsewhere has to update both.
    gNomLinea = EMP_NomLinea;
    gNomSLinea = EMP_NomSLinea;
    gNomSSLinea = EMP_NomSSLinea;
    gNomSSSLinea = EMP_NOMSSSLinea;
    return true;
}

// The widths come from global vectors and not from this object. Levels count from 0 here but from
// 1 in the captions: the account level captioned by EMP_CtaNivel[1] has its width at
// EMP_LongitudCuenta(0).
int CParametros::EMP_LongitudCuenta(int nivel) const { return Longitud(gLongitudesCuenta, nivel); }
int CParametros::EMP_LongitudCCosto(int nivel) const { return Longitud(gLongitudesCCosto, nivel); }

// Reads the same row as the first stage of LeerParametros but does not depend on it having run.
bool CDBINSGRAL::Leer(const ConexionRef& con, int empresa)
{
    const auto rs = LeeFila(con, empresa, QStringLiteral("SELECT * FROM GEN_Empresa WHERE EMP_Clave = ?"));
    if (!rs || FaltaRegistro(rs, empresa)) return false;
    Lector l(rs);
    // All six columns are required and kept untrimmed. A Null EMP_Colonia is thus an error here,
    // while CopiaEmpresa takes it as empty text.
    l.Texto(CIADIR, "EMP_CalleNumero", false);
    l.Texto(CIACOL, "EMP_Colonia", false);
    l.Texto(CIACODP, "EMP_CodigoPostal", false);
    l.Texto(CIAPOB, "EMP_Ciudad", false);
    l.Texto(CIANOM, "EMP_Nombre", false);
    l.Texto(ERFC1, "EMP_RFC", false);
    // Reached after a failed read too, since Lector records the failure instead of leaving the
    // function; its flag outlives the closing.
    CierraRecordset(rs);
    return l.ok();
}

}  // namespace provexa
