/*
 * Drives the product window: loads, navigates, saves, renames and deletes the product held in
 * campos, and sets the toolbar to match. Reads and saves go through ManejaProducto, which runs
 * Ejecuta, repeats it after a reopened connection, then refreshes the count and the old code.
 * Guarda checks the fields before that, while Baja deletes directly and then loads the last
 * product. MensajeALTA marks a new product and EnCambio a change to a stored one. A failed save
 * comes back in ErrorAlGuardar, which Guarda turns into GuardadoRechazado for PreguntaGuardar.
 */
#include "catalogs/productos.h"

#include "accountinglink/contexto_sesion.h"
#include "accountinglink/nombres_contables.h"
#include "catalogs/procedimiento_producto.h"
#include "core/basedatos.h"
#include "core/bitacora.h"
#include "core/parametros.h"
#include "core/valores.h"
#include "platform/dialogs/dialogos.h"
#include "platform/sql/procedimientos.h"
#include "platform/sql/transaccion.h"

namespace provexa {

using ui::BotonBarra;
namespace accion = catalogos::accion_producto;

namespace {

const QString kProcedimiento = QStringLiteral("GEN_SP_Producto");

qlonglong Numero(const QString& texto) { return qlonglong(Val(texto.trimmed())); }
// The first error decides how a failure is treated; -1 stands for an empty list.
long Nativo(const QList<sql::ErrorBD>& errores)
{
    return errores.isEmpty() ? -1 : errores.first().nativo;
}

}  // namespace

// con may be null: Ejecuta then raises an error instead of running the action. The window is held
// by reference and has to outlive this object.
RegistroProducto::RegistroProducto(sql::ConexionRef con, VentanaProducto& ventana)
    : con_(std::move(con)), ventana_(ventana)
{
}

// Hands the session's contable and usuario to the record. The account lookups and the log entries
// read them, so this has to happen before the first product is loaded.
RegistroProducto::ConContable::ConContable(RegistroProducto& r, const ContextoSesion& ctx) : r_(r)
{
    r_.contable_ = ctx.contable;
    r_.usuario_ = ctx.usuario;
}

// Keeps hayCambios_ and the window in step; assigning the field alone would leave the window with
// the old state.
void RegistroProducto::PonHayCambios(bool valor)
{
    hayCambios_ = valor;
    ventana_.EscribeViCANCELAR(valor);
}

// ---------------------------------------------------------------------------------------------
// The record routine

void RegistroProducto::ManejaProducto(int accion)
{
    // A failed save leaves the product under its old code: the next save starts from it again.
    const QString anterior = campos.CodigoOLD;
    // Guardar sets it when the user turns down a code change; cleared here so that Guarda sees the
    // outcome of this run alone.
    cambioRehusado_ = false;
    bool fallo = false;
    // intento counts the repeats already made: with a limit of 2 the action could run three times
    // at most. A repeat needs a request from the error handler, a repeat left and a connection
    // that reopened.
    for (int intento = 0;; ++intento) {
        LiberaRecordsetGlobal();
        sql::Err().Clear();
        if (con_) con_->LimpiaErrores();
        const Resultado r = Ejecuta(accion);
        fallo = r == Resultado::Falla;
        if (!fallo) break;
        ManejaFalla(accion);
        if (!reintentar_ || intento >= kMaxReintentos || !con_ || !con_->Reabre()) break;
        // ManejaFalla raised it for the failed attempt; left standing, it would make Guarda treat
        // a successful repeat as a failure.
        ErrorAlGuardar = false;
    }
    // Tail: the count, change mode left, the code kept as the one before any change.
    LiberaRecordsetGlobal();
    // A failed count leaves TotalREG at its previous value.
    if (con_ && Conteo() == Resultado::Falla) ManejaErrorBD(con_);
    LiberaRecordsetGlobal();
    EnCambio = false;
    // Guardar can move CodigoOLD to the new code before the save is confirmed. If A1 is being
    // renamed to B2 and the save fails, the row is still A1, so A1 is put back. In the other cases
    // the code now in campos becomes the old one.
    campos.CodigoOLD = fallo && accion == accion::kGuardar && !MensajeALTA ? anterior : campos.Codigo;
    // Comes last because it overwrites the codes, fields and toolbar that the action has set.
    if (TotalREG == 0) EstadoPrimerProducto();
}

RegistroProducto::Resultado RegistroProducto::Ejecuta(int accion)
{
    if (!con_) {
        sql::Err().Raise(3709, QStringLiteral("La conexión no puede usarse para esta operación."));
        return Resultado::Falla;
    }
    // The genre and level keys are usable exactly when their boxes are ticked.
    campos.habilitado.Tipo = campos.UsaTipo;
    // For a loaded product MuestraFila narrows these again by what the company uses.
    for (size_t i = 0; i < 4; ++i) campos.habilitado.Nivel[i] = campos.UsaNivel[i];
    switch (accion) {
    case accion::kGuardar: return Guardar();
    case accion::kNuevoCodigo: return NuevoCodigo();
    case accion::kPrimero:
    case accion::kAnterior:
    case accion::kSiguiente:
    case accion::kUltimo:
    case accion::kLeer: return Leer(accion);
    // Other codes are accepted and do nothing.
    default: return Resultado::Bien;
    }
}

QVariantList RegistroProducto::Valores(int accion, const QString& anterior) const
{
    const CamposProducto& c = campos;
    // With the accounting link on, the boxes are joined into one account; with it off, the first
    // box holds the whole account, or nothing when there are no boxes.
    const QString cuenta = Parametros().EMP_EnlaceContable ? CuentaDeCajas(contable_, c.Cuenta).trimmed()
                                                           : (c.Cuenta.empty() ? QString() : c.Cuenta[0]);
    // The procedure takes these by position, so an entry cannot be added, dropped or moved here
    // without the same change there. In a save, anterior names the stored row and is empty for a
    // new product; in a read it is the code held in CodigoOLD.
    QVariantList v;
    v << accion << 0 << Numero(c.Clave) << Numero(c.Tipo) << Numero(c.Impuesto[0]) << (c.UsaTipo ? 1 : 0)
      << Numero(c.UnidadCompra) << Numero(c.UnidadVenta) << FormateaCodigoProducto(c.Codigo)
      << c.Descripcion.trimmed() << c.Observaciones.trimmed();
    for (bool usa : c.UsaNivel) v << (usa ? 1 : 0);
    for (const QString& n : c.Nivel) v << Numero(n);
    // MaxReoMin holds maximum, reorder and minimum, as MuestraFila fills it, but the elements are
    // sent as 0, 2, 1: maximum, minimum, reorder. An invalid entry date goes as a null date.
    v << 0 << (c.Activo ? 1 : 0) << c.CodigoAlterno.trimmed() << 0 << 0 << Val(c.Factor) << c.Operacion
      << (c.EsProducto ? 1 : 0)
      << (c.FechaAlta.isValid() ? QVariant(c.FechaAlta) : QVariant(QMetaType(QMetaType::QDate))) << 0 << 0
      << c.CodigoProveedor.trimmed() << 0 << Numero(c.Moneda) << 1 << Numero(c.Impuesto[1]) << Numero(c.Agrupador)
      << Val(c.UnidadEXC) << c.Ubicacion.trimmed() << Val(c.MaxReoMin[0]) << Val(c.MaxReoMin[2])
      << Val(c.MaxReoMin[1]) << anterior << Numero(c.Proveedor) << cuenta;
    return v;
}

// Baja asks for the trimmed description, Guardar for the text as typed.
QString RegistroProducto::TextoBitacora(bool descripcionRecortada) const
{
    const CamposProducto& c = campos;
    return QStringLiteral("Codigo: ") + c.Codigo + QStringLiteral(" Desc: ") +
           (descripcionRecortada ? c.Descripcion.trimmed() : c.Descripcion) + QStringLiteral(" Lin: ") + c.Nivel[0] +
           QStringLiteral(" SLi: ") + c.Nivel[1] + QStringLiteral(" SSL: ") + c.Nivel[2] + QStringLiteral(" SSS: ") +
           c.Nivel[3];
}

// Confirms only after the procedure has succeeded. If the procedure fails, the transaction stays
// unconfirmed, so a direct rename made inside it does not stand either.
RegistroProducto::Resultado RegistroProducto::LlamaGuardar(sql::Transaccion& t, const QString& anterior)
{
    if (!sql::EjecutaProcedimiento(*con_, kProcedimiento, Valores(accion::kGuardar, anterior)))
        return Resultado::Falla;
    if (!t.Confirma()) return Resultado::Falla;
    return Resultado::Bien;
}

RegistroProducto::Resultado RegistroProducto::Guardar()
{
    const QString codigo = FormateaCodigoProducto(campos.Codigo);
    if (codigo.isEmpty()) return Resultado::Bien;
    const bool nuevo = MensajeALTA;
    const QString anterior = FormateaCodigoProducto(campos.CodigoOLD);

    bool existe = false;
    // The old row is looked up first: if it is gone there is nothing to rename, and the save takes
    // the plain path at the end.
    if (!nuevo && !anterior.isEmpty()) {
        const auto rs = con_->Ejecuta(QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo = ?"),
                                           {anterior});
        if (!rs) return Resultado::Falla;
        existe = !rs->EOF_();
    }

    // A difference in case alone is not a rename: ab1 against AB1 takes the plain path, with the
    // new spelling sent as both codes.
    if (existe && codigo.toUpper() != anterior.toUpper()) {
        // The direct change is tried inside the save's transaction: when no foreign key names
        // the product it stands, and a failing save undoes it with the rest. The rows that
        // carry the code without a foreign key (histories, work rows) follow it.
        sql::Transaccion t(*con_);
        if (!t) return Resultado::Falla;
        QList<sql::ErrorBD> errores;
        // Both statements stand or fall together, and the second runs only if the first did not
        // fail. The errors are copied inside the lambda, before anything later can replace them.
        const bool directo = con_->Atomico([&] {
            const bool ok = con_->EjecutaCambio(
                                QStringLiteral("UPDATE GEN_Producto SET PRD_Codigo = ? WHERE PRD_Codigo = ?"),
                                {codigo, anterior}) >= 0 &&
                            catalogos::LlevaCodigoAFilas(*con_, codigo, anterior);
            if (!ok) errores = con_->Errors();
            return ok;
        });
        if (directo) {
            // The row already carries the new code within this transaction, so the procedure has
            // to be given that code as the old one too.
            campos.CodigoOLD = codigo;
            if (LlamaGuardar(t, codigo) == Resultado::Falla) return Resultado::Falla;
        } else {
            // Only a reference conflict leads to the question. Any other failure is put back on
            // the connection, so that ManejaFalla reports the original errors.
            if (Nativo(errores) != sql::nativo::kConflictoReferencia) {
                con_->LimpiaErrores();
                for (const sql::ErrorBD& e : errores) con_->RegistraError(e.nativo, e.descripcion, 0);
                return Resultado::Falla;
            }
            // Rows of other tables name the code: nothing is held while the user decides.
            t.Deshace();
            con_->LimpiaErrores();
            sql::Err().Clear();
            const Respuesta r = Pregunta(
                QStringLiteral("El código ") + anterior + QStringLiteral(" sera cambiado por el ") + codigo +
                    QStringLiteral(" y todos los datos que se relacionen con dicho código (Facturas, Listas de PRecios, "
                                   "Pedidos, Cotizaciones, etc). ¿DESEA REALIZAR EL CAMBIO? "),
                textos_producto::kTituloCambioCodigo, Botones::SiNo, Icono::Pregunta, 1);
            // A refusal is not a failure: Abandonado keeps ManejaProducto from reporting or
            // repeating it. ErrorAlGuardar still tells Guarda that nothing was saved, and
            // cambioRehusado_ stops it from marking the changes as pending again.
            if (r != Respuesta::Si) {
                cambioRehusado_ = true;
                campos.Codigo = campos.CodigoOLD;
                PonHayCambios(false);
                ErrorAlGuardar = true;
                PonNavegacion();
                return Resultado::Abandonado;
            }
            // A new transaction, as the first one was undone before asking. The row is again under
            // the old code, so that is the one sent.
            sql::Transaccion cambio(*con_);
            if (!cambio) return Resultado::Falla;
            if (LlamaGuardar(cambio, anterior) == Resultado::Falla) return Resultado::Falla;
        }
    } else {
        // Reached by a new product, an unchanged code, or an old code that is no longer in the
        // table.
        campos.CodigoOLD = codigo;
        sql::Transaccion t(*con_);
        if (!t) return Resultado::Falla;
        // A new product carries no old code: it is only inserted.
        if (LlamaGuardar(t, nuevo ? QString() : codigo) == Resultado::Falla) return Resultado::Falla;
    }
    campos.Codigo = codigo;
    // Written after the commit, so a save that failed leaves no entry.
    RecordTrace(*con_, usuario_, modulo_bitacora::kProducto, nuevo ? accion_bitacora::kNuevo : accion_bitacora::kCambio,
                TextoBitacora(false));
    MensajeALTA = false;
    return Resultado::Bien;
}

RegistroProducto::Resultado RegistroProducto::NuevoCodigo()
{
    MensajeALTA = true;
    if (Parametros().EMP_TipoCodigoProducto) {
        const auto rs = sql::EjecutaProcedimiento(*con_, kProcedimiento, Valores(accion::kNuevoCodigo, QString()));
        if (!rs) return Resultado::Falla;
        const QVariant folio = rs->EOF_() ? QVariant() : rs->Campo(QStringLiteral("Folio"));
        // Without a number the key starts at 1 and the code stays as it was, which after Alta is
        // empty. Otherwise the number is turned into a code, taken over only if the conversion
        // gives one.
        if (folio.isNull()) campos.Clave = QStringLiteral("1");
        else if (const QString codigo = CodigoProductoDeNumero(TextoValor(folio)); !codigo.isEmpty()) campos.Codigo = codigo;
    }
    LimpiaParaNuevo();
    return Resultado::Bien;
}

// Clears what belongs to one product alone. Units, taxes, levels, currency and the other fields
// stay, so the new product starts from those of the one shown before.
void RegistroProducto::LimpiaParaNuevo()
{
    CamposProducto& c = campos;
    c.Activo = true;
    c.FechaAlta = QDate::currentDate();
    for (QString* t : {&c.Descripcion, &c.Observaciones, &c.CodigoAlterno, &c.CodigoProveedor, &c.Proveedor,
                       &c.ProveedorNombre})
        t->clear();
}

RegistroProducto::Resultado RegistroProducto::Leer(int accion)
{
    // CodigoOLD is the reference: the navigation actions pass the current product's code in it,
    // and SaleCodigo sets it to the typed code before a plain read.
    const auto rs = sql::EjecutaProcedimiento(*con_, kProcedimiento,
                                              Valores(accion, FormateaCodigoProducto(campos.CodigoOLD)));
    if (!rs) return Resultado::Falla;
    if (accion != accion::kLeer) {
        // Without a row the product on the screen stays, and so does MensajeALTA.
        if (!rs->EOF_()) {
            MensajeALTA = false;
            MuestraFila(*rs, true);
        }
        PonHayCambios(false);
        PonNavegacion();
        return Resultado::Bien;
    }
    if (!rs->EOF_()) {
        MensajeALTA = false;
        // A plain read does not change the pending flag; the window just gets its value again.
        ventana_.EscribeViCANCELAR(hayCambios_);
        PonNavegacion();
        MuestraFila(*rs, false);
        return Resultado::Bien;
    }
    // An unknown code becomes a new product; the product shown before lends its values.
    ventana_.EscribeBarra(BotonBarra::Alta, false);
    ventana_.EscribeBtnDEFAULT(int(BotonBarra::Alta));
    PonHayCambios(true);
    for (BotonBarra b : {BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar, BotonBarra::Cambio,
                         BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Siguiente})
        ventana_.EscribeBarra(b, false);
    ventana_.EscribeBarra(BotonBarra::Otro, true);
    // The clearing is done once, on entering new mode. A second unknown code typed before saving
    // keeps what has been filled in since.
    if (!MensajeALTA) {
        MensajeALTA = true;
        LimpiaParaNuevo();
    }
    return Resultado::Bien;
}

void RegistroProducto::MuestraFila(const sql::Recordset& rs, bool /*navegacion*/)
{
    // texto serves the text columns, numero gives a value as text for a box, and entero is for
    // comparing with 0 or a range.
    auto texto = [&rs](const char* columna) { return NuloATexto(rs.Campo(QString::fromLatin1(columna))); };
    auto numero = [&rs](const char* columna) { return TextoValor(rs.Campo(QString::fromLatin1(columna))); };
    auto entero = [&rs](const char* columna) { return qlonglong(NuloALargo(rs.Campo(QString::fromLatin1(columna)))); };
    auto indicador = [&rs](const char* columna) { return NuloABooleano(rs.Campo(QString::fromLatin1(columna))); };
    CamposProducto& c = campos;

    c.Clave = numero("PRD_Clave");
    c.Codigo = texto("PRD_Codigo").trimmed();
    c.Descripcion = texto("PRD_Descripcion");
    c.Observaciones = texto("PRD_Observaciones");
    c.UsaTipo = indicador("PRD_UsaTipo");
    // An unused genre is shown empty even if the row holds a key.
    c.Tipo = c.UsaTipo ? numero("TIP_Clave") : QString();
    c.TipoDescripcion = c.UsaTipo ? texto("TIP_Descripcion") : QString();
    // A product without a tax type is shown with type 1, and a later save stores that 1 unless the
    // user changes it.
    if (entero("TII_Clave") == 0) {
        c.Impuesto[0] = QStringLiteral("1");
        c.ImpuestoDescripcion[0].clear();
    } else {
        c.Impuesto[0] = numero("TII_Clave");
        c.ImpuestoDescripcion[0] = texto("TII_Descripcion");
    }
    // The second tax type is kept with the product, so a save writes this product's value.
    c.Impuesto[1] = entero("TII_Clave2") == 0 ? QString() : numero("TII_Clave2");
    c.ImpuestoDescripcion[1].clear();
    c.UnidadCompra = numero("PRD_UnidadCompra");
    c.UnidadCompraDescripcion = texto("UnidadCompra");
    c.UnidadVenta = numero("PRD_UnidadVenta");
    c.UnidadVentaDescripcion = texto("UnidadVenta");
    c.MaxReoMin = {numero("PRD_Maximo"), numero("PRD_REORDEN"), numero("PRD_Minimo")};
    static const char* const claves[] = {"LIN_Clave", "SLI_Clave", "SSL_Clave", "SSS_Clave"};
    static const char* const usos[] = {"PRD_UsaLinea", "PRD_UsaSLinea", "PRD_UsaSSLinea", "PRD_UsaSSSLinea"};
    static const char* const descripciones[] = {"LIN_Descripcion", "SLI_Descripcion", "SSL_Descripcion",
                                                "SSS_Descripcion"};
    // The key is shown even when the product does not use the level, but the description is then
    // blank. The key is enabled only if both the product and the company use the level: a product
    // marked for level 3 in a company without it keeps its mark and has the key disabled.
    for (size_t i = 0; i < 4; ++i) {
        c.Nivel[i] = numero(claves[i]);
        c.UsaNivel[i] = indicador(usos[i]);
        c.NivelDescripcion[i] = c.UsaNivel[i] ? texto(descripciones[i]) : QString();
        c.habilitado.CajaNivel[i] = EmpresaUsaNivel(int(i) + 1);
        c.habilitado.Nivel[i] = c.UsaNivel[i] && EmpresaUsaNivel(int(i) + 1);
    }
    c.habilitado.Tipo = c.UsaTipo;
    // Guarda compares against this to notice that the subline was changed.
    SubLineaOriginal = c.Nivel[1];
    c.Activo = indicador("PRD_Activo");
    c.CodigoAlterno = texto("PRD_CodigoAlterno").trimmed();
    c.Factor = numero("PRD_Factor");
    const qlonglong operacion = entero("PRD_Operacion");
    // A value outside the range from kDividir to kNada becomes kNada.
    c.Operacion = operacion >= kDividir && operacion <= kNada ? int(operacion) : kNada;
    AplicaProductoServicio(c, indicador("PRD_EsProducto"));
    c.FechaAlta = NuloAFecha(rs.Campo(QStringLiteral("PRD_FechaAlta")));
    c.CodigoProveedor = texto("PRD_CodigoProveedor").trimmed();
    // Same rule as for the tax type: 0 is shown as 1, and a save stores it so.
    if (entero("TIM_Clave") == 0) {
        c.Moneda = QStringLiteral("1");
        c.MonedaDescripcion.clear();
    } else {
        c.Moneda = numero("TIM_Clave");
        c.MonedaDescripcion = texto("TIM_Descripcion");
    }
    // Here 0 means none and leaves the box empty, with no replacement key.
    if (entero("AGP_Clave") == 0) {
        c.Agrupador.clear();
        c.AgrupadorDescripcion.clear();
    } else {
        c.Agrupador = numero("AGP_Clave");
        c.AgrupadorDescripcion = texto("AGP_Descripcion");
    }
    c.UnidadEXC = numero("PRD_UnidadEXC");
    c.Ubicacion = texto("PRD_Ubicacion");
    // Tested for null, unlike the keys above: a stored 0 would be taken as a supplier key.
    if (rs.Campo(QStringLiteral("PRO_Clave")).isNull()) {
        c.Proveedor.clear();
        c.ProveedorNombre.clear();
    } else {
        c.Proveedor = numero("PRO_Clave");
        c.ProveedorNombre = texto("PRO_Nombre");
    }
    const QString cuenta = texto("PRD_CuentaContab").trimmed();
    // The account is split over as many boxes as c.Cuenta has at this moment.
    c.Cuenta = CajasDeCuenta(cuenta, int(c.Cuenta.size()));
    // The name is looked up only with the accounting link on and an account present; the boxes are
    // joined again for the search.
    c.NombreCuenta = Parametros().EMP_EnlaceContable && !cuenta.isEmpty() ? BuscaNombreCuenta(contable_, CuentaDeCajas(contable_, c.Cuenta))
                                                                          : QString();
    // Runs last, so that it works on the complete set of fields.
    NombraClavesPorOmision(con_, c);
}

RegistroProducto::Resultado RegistroProducto::Conteo()
{
    // The product coded 0 is not counted, so a table holding just that row gives 0 and is treated
    // as having no products.
    const auto rs = con_->Ejecuta(
        QStringLiteral("SELECT COUNT(PRD_Clave) AS Registros FROM GEN_Producto WHERE PRD_Codigo <> ?"),
        {QStringLiteral("0")});
    if (!rs) return Resultado::Falla;
    TotalREG = rs->EOF_() ? 0 : NuloALargo(rs->Campo(QStringLiteral("Registros")));
    return Resultado::Bien;
}

void RegistroProducto::ManejaFalla(int accion)
{
    Q_UNUSED(accion);
    ErrorAlGuardar = true;
    // Both are copied first: the connection's list is cleared and rebuilt below, and the global
    // error is put back from its copy afterwards.
    const QList<sql::ErrorBD> errores = con_ ? con_->Errors() : QList<sql::ErrorBD>{};
    const sql::ErrorEjecucion err = sql::Err();
    if (con_) {
        // What failed reaches the handler under the failure's number.
        con_->LimpiaErrores();
        for (const sql::ErrorBD& e : errores) con_->RegistraError(e.nativo, e.descripcion, err.Number);
    }
    sql::Err() = err;
    for (const sql::ErrorBD& e : errores) {
        // 3621 is answered with the cancelled-operation text instead of its own description. A
        // lost connection gets no message in this loop and is left to ManejaErrorBD.
        if (e.nativo == 3621)
            Mensaje(textos_producto::kOperacionCancelada, Icono::Critico, QStringLiteral("ERROR"));
        else if (e.nativo != sql::nativo::kConexionPerdida)
            Mensaje(QStringLiteral("Error número: %1, %2").arg(e.nativo).arg(e.descripcion), Icono::Critico,
                    textos_producto::kTituloDesconocido);
    }
    // Reset before the call, since ManejaProducto repeats the action if it is true afterwards.
    reintentar_ = false;
    long nativo = 0;
    ManejaErrorBD(con_, reintentar_, nativo);
}

// ---------------------------------------------------------------------------------------------
// States and toolbar

void RegistroProducto::PonNavegacion()
{
    for (BotonBarra b : {BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar, BotonBarra::Cambio,
                         BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Otro, BotonBarra::Siguiente})
        ventana_.EscribeBarra(b, true);
    // Alta is turned on only with EMP_TipoCodigoProducto set and the third segment empty.
    // Otherwise its state stays as it was, so Guarda and Cancela turn it on themselves.
    if (Parametros().EMP_TipoCodigoProducto && gSegmentosProducto[2].isEmpty())
        ventana_.EscribeBarra(BotonBarra::Alta, true);
}

void RegistroProducto::QuitaNavegacion()
{
    for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                         BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Siguiente})
        ventana_.EscribeBarra(b, false);
    // Otro stays usable while a new product is being entered.
    ventana_.EscribeBarra(BotonBarra::Otro, MensajeALTA);
}

void RegistroProducto::EstadoPrimerProducto(bool alCancelar)
{
    // When cancelling, the code goes back to 1 and the second tax type is cleared as well.
    // Otherwise a code already typed is kept unless it is empty, and the active flag is turned
    // off.
    CamposProducto& c = campos;
    MensajeALTA = true;
    c.Clave = QStringLiteral("1");
    c.Codigo = FormateaCodigoProducto(c.Codigo);
    if (alCancelar || CodigoProductoVacio(c.Codigo))
        c.Codigo = FormateaCodigoProducto(QStringLiteral("1"));
    c.CodigoOLD = c.Codigo;
    c.UsaTipo = false;
    c.UsaNivel = {};
    if (!alCancelar) c.Activo = false;
    for (QString* t : {&c.Tipo, &c.TipoDescripcion, &c.Impuesto[0], &c.ImpuestoDescripcion[0], &c.UnidadCompra,
                       &c.UnidadCompraDescripcion, &c.UnidadVenta, &c.UnidadVentaDescripcion, &c.Descripcion,
                       &c.Observaciones, &c.CodigoAlterno, &c.Factor, &c.CodigoProveedor, &c.Moneda,
                       &c.MonedaDescripcion, &c.Agrupador, &c.AgrupadorDescripcion, &c.UnidadEXC, &c.Ubicacion})
        t->clear();
    if (alCancelar) {
        c.Impuesto[1].clear();
        c.ImpuestoDescripcion[1].clear();
    }
    for (size_t i = 0; i < 4; ++i) {
        c.Nivel[i].clear();
        c.NivelDescripcion[i].clear();
        c.habilitado.Nivel[i] = false;
    }
    c.habilitado.Tipo = false;
    c.Operacion = kNada;
    AplicaProductoServicio(c, true);
    c.FechaAlta = QDate::currentDate();
    c.TipoCosteo = 0;
    c.MaxReoMin = {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")};
    // Only the first product can be saved; the window can still be closed.
    for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                         BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Siguiente,
                         BotonBarra::Otro})
        ventana_.EscribeBarra(b, false);
    ventana_.EscribeBarra(BotonBarra::Guardar, true);
}

// Closes navigation as well, until a save, a cancel or a load opens it again.
void RegistroProducto::MarcaCambio()
{
    PonHayCambios(true);
    QuitaNavegacion();
}

// Unlike MarcaCambio this leaves the navigation buttons as they are; PreguntaGuardar then catches
// the pending change when the user moves on.
void RegistroProducto::MarcaCambioLimites() { PonHayCambios(true); }

void RegistroProducto::Carga()
{
    PonHayCambios(false);
    // With either of these flags set, a SaleCodigo that happens during the load returns without
    // validating.
    OmitirValidacion = true;
    GuardadoRechazado = false;
    IgnorarEvento = true;
    campos.FechaAlta = QDate::currentDate();
    auto& h = campos.habilitado;
    h.UnidadCompra = h.UnidadVenta = h.CodigoProveedor = h.UnidadEXC = h.Ubicacion = false;
    for (size_t i = 0; i < 4; ++i) h.CajaNivel[i] = EmpresaUsaNivel(int(i) + 1);
    ManejaProducto(accion::kUltimo);
    // Left on after the load: the first exit from the code box is let through unchecked, and
    // SaleCodigo then clears the flag.
    IgnorarEvento = true;
    OmitirValidacion = false;
    ventana_.Enfoca(FocoProducto::Barra);
}

// Returns false when the caller has to stay on the current product. Alta, Navega and Cierra call
// it before leaving that product.
bool RegistroProducto::PreguntaGuardar(const QString& titulo)
{
    if (hayCambios_) {
        if (Pregunta(textos_producto::kGuardarCambios, titulo, Botones::SiNo, Icono::Pregunta, 1) == Respuesta::Si)
            Guarda();
        // Answering no drops the pending mark, though the fields keep their values until something
        // is loaded over them.
        if (!GuardadoRechazado) PonHayCambios(false);
    }
    // A rejection is used once: it stops this step and is cleared for the next one.
    if (GuardadoRechazado) {
        GuardadoRechazado = false;
        return false;
    }
    return true;
}

void RegistroProducto::Alta()
{
    ventana_.EscribeBtnDEFAULT(int(BotonBarra::Alta));
    if (!PreguntaGuardar(QString())) return;
    // Emptied first, so that the previous product's code is not carried into the new one.
    campos.Codigo.clear();
    ManejaProducto(accion::kNuevoCodigo);
    ventana_.Enfoca(FocoProducto::Codigo);
    // Called after ManejaProducto, which can reset the toolbar through EstadoPrimerProducto.
    MarcaCambio();
    IgnorarEvento = false;
    OmitirValidacion = false;
}

void RegistroProducto::Navega(int accion)
{
    // Only the title of the question depends on this.
    const bool guardar = accion == accion::kAnterior || accion == accion::kUltimo;
    if (!PreguntaGuardar(guardar ? QStringLiteral("GUARDAR") : QString())) return;
    ManejaProducto(accion);
    static const BotonBarra botones[] = {BotonBarra::Inicio, BotonBarra::Anterior, BotonBarra::Siguiente,
                                         BotonBarra::Fin};
    // Relies on the four action codes being consecutive and in the order of botones: kPrimero + 2
    // gives Siguiente. The clamp keeps an unexpected code inside the array.
    ventana_.EscribeBtnDEFAULT(int(botones[std::clamp(accion - accion::kPrimero, 0, 3)]));
    ventana_.Enfoca(FocoProducto::Barra);
}

void RegistroProducto::Cambio()
{
    PonHayCambios(true);
    // Makes SaleCodigo treat a different code as a rename to check, instead of loading the product
    // that has it. ManejaProducto turns it off.
    EnCambio = true;
    // Keeps the stored code, which Guardar compares with the one typed to detect a rename.
    campos.CodigoOLD = campos.Codigo.trimmed();
    ventana_.Enfoca(FocoProducto::Descripcion);
    QuitaNavegacion();
    OmitirValidacion = false;
    IgnorarEvento = false;
}

void RegistroProducto::Baja()
{
    const QString codigo = FormateaCodigoProducto(campos.Codigo);
    if (Pregunta(QStringLiteral("¿Desea eliminar el PRODUCTO ") + campos.Codigo.trimmed() +
                     QStringLiteral("  ?. Una vez eliminado no se podrá recuperar. "),
                 QStringLiteral("BORRAR"), Botones::SiNo, Icono::Pregunta, 1) != Respuesta::Si) {
        ventana_.Enfoca(FocoProducto::Descripcion);
        return;
    }
    if (!con_) return;
    con_->LimpiaErrores();
    sql::Err().Clear();
    // There is no earlier check for use elsewhere: the database refuses the delete, and that error
    // gets its own message. After any failure the product stays on the screen.
    if (con_->EjecutaCambio(QStringLiteral("DELETE FROM GEN_Producto WHERE PRD_Codigo = ?"), {codigo}) < 0) {
        if (Nativo(con_->Errors()) == sql::nativo::kConflictoReferencia)
            Mensaje(textos_producto::kBorradoRelacionado, Icono::Critico, QStringLiteral("ERROR"));
        else
            ManejaErrorBD(con_);
        return;
    }
    // Logged before the next load, which replaces the fields the text is made from.
    RecordTrace(*con_, usuario_, modulo_bitacora::kProducto, accion_bitacora::kCancelacion, TextoBitacora(true));
    ManejaProducto(accion::kUltimo);
    ventana_.EscribeBtnDEFAULT(int(BotonBarra::Otro));
}

void RegistroProducto::Guarda()
{
    const CamposProducto& c = campos;
    // With EMP_CambiarPartida on, moving the product to another subline needs the supervisor's
    // consent. If no PideSupervisor function is set, that counts as a refusal.
    if (Parametros().EMP_CambiarPartida && c.Nivel[1].trimmed() != SubLineaOriginal.trimmed()) {
        Mensaje(textos_producto::kPartida, Icono::Informacion);
        if (!PideSupervisor || !PideSupervisor()) {
            ventana_.Enfoca(FocoProducto::Codigo);
            GuardadoRechazado = true;
            return;
        }
        SubLineaOriginal.clear();
    }
    // Each check runs only if the one before it found nothing, so the user gets one message at a
    // time.
    auto rechazo = RevisaCatalogosGuardado(con_, c);
    if (!rechazo) rechazo = RevisaGuardadoProducto(c);
    if (!rechazo) rechazo = RevisaClavesGuardado(con_, c);
    if (rechazo) {
        // A rejection may come without text; the focus still moves and the save still stops.
        if (!rechazo->mensaje.isEmpty()) Mensaje(rechazo->mensaje, Icono::Critico, QStringLiteral("ERROR"));
        ventana_.Enfoca(rechazo->foco);
        GuardadoRechazado = true;
        return;
    }
    // The checks above run even without changes, so an unmodified product can also be rejected.
    if (!hayCambios_) return;
    PonHayCambios(false);
    EnCambio = false;
    ManejaProducto(accion::kGuardar);
    // The failure is consumed here and passed on as GuardadoRechazado, which PreguntaGuardar reads
    // to hold back Alta, navigation or closing.
    if (ErrorAlGuardar) {
        ErrorAlGuardar = false;
        GuardadoRechazado = true;
        // Nothing was stored: the changes stay to be saved.
        if (!cambioRehusado_) PonHayCambios(true);
    } else {
        ventana_.EscribeBtnDEFAULT(int(BotonBarra::Otro));
        PonNavegacion();
        // PonNavegacion may leave Alta untouched, so it is turned on here in any case.
        ventana_.EscribeBarra(BotonBarra::Alta, true);
        Aviso(textos_producto::kGuardado.arg(campos.Codigo.trimmed()));
    }
    ventana_.Enfoca(FocoProducto::Codigo);
    IgnorarEvento = false;
}

void RegistroProducto::Otro()
{
    Guarda();
    ventana_.Enfoca(FocoProducto::Codigo);
}

void RegistroProducto::Cancela()
{
    // The typed code gives way to the old one, and for a stored product the plain read below then
    // brings back its values.
    campos.Codigo = FormateaCodigoProducto(campos.CodigoOLD);
    // A first product has nothing stored to go back to, so its blank state is set again. Any other
    // new product that is cancelled gives way to the last stored one.
    if (MensajeALTA && TotalREG == 0) EstadoPrimerProducto(true);
    else ManejaProducto(MensajeALTA ? accion::kUltimo : accion::kLeer);
    // Looked at again because ManejaProducto recounts, and the table may have been emptied
    // meanwhile.
    if (TotalREG == 0) {
        PonHayCambios(false);
        EstadoPrimerProducto(true);
        return;
    }
    PonHayCambios(false);
    EnCambio = false;
    PonNavegacion();
    ventana_.EscribeBarra(BotonBarra::Alta, true);
    IgnorarEvento = false;
}

// true lets the window close; a save that was asked for and rejected keeps it open.
bool RegistroProducto::Cierra() { return PreguntaGuardar(QStringLiteral("SALIR")); }

bool RegistroProducto::SaleCodigo()
{
    // The flags excuse one exit only: they are cleared here, so the next one is checked.
    if (OmitirValidacion || IgnorarEvento) {
        OmitirValidacion = false;
        IgnorarEvento = false;
        return true;
    }
    campos.Codigo = FormateaCodigoProducto(campos.Codigo);
    if (CodigoProductoVacio(campos.Codigo)) {
        Mensaje(textos_producto::kCodigoRequerido, Icono::Critico, QStringLiteral("ERROR"));
        // Moving the focus back could bring about another exit; the flag lets that one pass
        // without a second message.
        IgnorarEvento = true;
        ventana_.Enfoca(FocoProducto::Codigo);
        return false;
    }
    bool aceptado = true;
    if (!EnCambio) {
        campos.CodigoOLD = campos.Codigo;
        ManejaProducto(accion::kLeer);
        // Still being in new mode means the code was not found, so the focus is not sent to the
        // toolbar.
        if (!MensajeALTA) {
            ventana_.EscribeBtnDEFAULT(int(BotonBarra::Otro));
            ventana_.Enfoca(FocoProducto::Barra);
        }
    } else {
        // The product's own old code is left out of the search, so leaving the box without
        // changing it is not reported as a duplicate. Without a connection there is no recordset,
        // and the error handler is called.
        const auto rs = con_ ? con_->Ejecuta(
                                        QStringLiteral("SELECT PRD_Codigo FROM GEN_Producto WHERE PRD_Codigo = ? "
                                                       "AND PRD_Codigo <> ?"),
                                        {campos.Codigo, FormateaCodigoProducto(campos.CodigoOLD)})
                                  : nullptr;
        if (!rs) {
            ManejaErrorBD(con_);
        } else if (!rs->EOF_()) {
            Mensaje(QStringLiteral("Ya existe un registro con clave ") + campos.Codigo +
                        QStringLiteral(". Favor de verificar su captura..."),
                    Icono::Critico, QStringLiteral("ERROR"));
            // The old code returns to the box, and false tells the caller that the entry was
            // turned down.
            campos.Codigo = campos.CodigoOLD;
            ventana_.Enfoca(FocoProducto::Codigo);
            aceptado = false;
        }
    }
    IgnorarEvento = false;
    return aceptado;
}

void RegistroProducto::AbreConCodigo(const QString& codigo)
{
    campos.Codigo = codigo;
    // With either flag still set, SaleCodigo would return before reading the product.
    OmitirValidacion = false;
    IgnorarEvento = false;
    SaleCodigo();
}

}  // namespace provexa
