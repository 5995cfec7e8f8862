/*
 * Turns short text scripts into calls on a catalogue grid, and prepares and reads back the tables
 * those calls change. SetUp seeds the database and publishes the fixture's connection in
 * gConexion; Abre then opens a station on that same connection. Filas and Tabla build their column
 * list the same way (key, description, own columns, flag), so a row is written and read back in
 * one order.
 */
#include "base_catalogos.h"

#include "core/basedatos.h"
#include "core/valores.h"

namespace provexa::pruebas {

using catalogos::MiembroCatalogo;
namespace tecla = catalogos::tecla;

// Steps run left to right, each from the cursor the previous one left: "clic:1,0 escribe:7 enter"
// clicks row 1, column 0, types a 7 and presses Enter.
void Estacion::Haz(const QString& guion)
{
    for (const QString& paso : guion.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (paso == QStringLiteral("alta")) ctl->Nuevo();
        else if (paso == QStringLiteral("baja")) ctl->Borra();
        else if (paso == QStringLiteral("cambio")) ctl->Cambio();
        else if (paso == QStringLiteral("inicio")) ctl->Inicio();
        else if (paso == QStringLiteral("fin")) ctl->Fin();
        else if (paso == QStringLiteral("anterior")) ctl->Anterior();
        else if (paso == QStringLiteral("siguiente")) ctl->Siguiente();
        else if (paso == QStringLiteral("busca")) ctl->Localiza();
        else if (paso == QStringLiteral("clave")) ctl->Reordena(0);
        else if (paso == QStringLiteral("descripcion")) ctl->Reordena(1);
        else if (paso == QStringLiteral("enter")) g().Tecla(tecla::kEnter);
        else if (paso == QStringLiteral("tab")) g().Tecla(tecla::kTab);
        else if (paso == QStringLiteral("esc")) g().Tecla(tecla::kEsc);
        else if (paso == QStringLiteral("izq")) g().Tecla(tecla::kIzquierda);
        else if (paso == QStringLiteral("der")) g().Tecla(tecla::kDerecha);
        else if (paso == QStringLiteral("arriba")) g().Tecla(tecla::kArriba);
        else if (paso == QStringLiteral("abajo")) g().Tecla(tecla::kAbajo);
        else if (paso == QStringLiteral("supr")) g().Tecla(tecla::kSuprimir);
        else if (paso == QStringLiteral("f2")) g().Tecla(tecla::kF2);
        else if (paso == QStringLiteral("bs")) g().Tecla(tecla::kRetroceso);
        else if (paso == QStringLiteral("espacio")) g().Teclea(QLatin1Char(' '));
        else if (paso.startsWith(QStringLiteral("clic:"))) {
            // The 5 skips "clic:". A missing or non-numeric part becomes 0, so "clic:3" would
            // click row 3, column 0.
            const QStringList fc = paso.mid(5).split(QLatin1Char(','));
            g().Clic(fc.value(0).toInt(), fc.value(1).toInt());
        } else if (paso.startsWith(QStringLiteral("escribe:"))) {
            // The 8 skips "escribe:". Each character is its own key press, so "escribe:CALLE_3"
            // sends seven, the sixth a blank; a real underscore cannot be typed.
            for (QChar c : paso.mid(8)) g().Teclea(c == QLatin1Char('_') ? QLatin1Char(' ') : c);
        } else {
            // A misspelt step fails the test instead of passing unnoticed, but the steps after it
            // still run.
            ADD_FAILURE() << "paso desconocido: " << paso.toStdString();
        }
    }
}

void BaseCatalogos::SetUp()
{
    const auto r = CopiaEsquemaInstalado();
    // Checked before the assertions, so that a skipped test is not reported as a failed one.
    if (IsSkipped()) return;
    ASSERT_TRUE(r.ok) << r.sentenciaFallida.toStdString() << ": " << r.error.descripcion.toStdString();
    ASSERT_TRUE(con);
    ASSERT_TRUE(SiembraDatosCatalogos(*con));
    RegistraProcedimientosCatalogos();
    gConexion = con;
    dialogos = std::make_unique<DialogosGuionados>();
}

void BaseCatalogos::TearDown()
{
    // GoogleTest also calls TearDown after a SetUp that stopped early, so dialogos may still be
    // null here.
    LiberaRecordsetGlobal();
    gConexion.reset();
    dialogos.reset();
    PruebaConMotor::TearDown();
}

// Each row's values must follow the column order built here: a catalogue with one own column takes
// four, as in {1, "IVA", 16, 1}. The first row that fails ends the method and the rest are not
// inserted.
void BaseCatalogos::Filas(const MiembroCatalogo& m, const QList<QVariantList>& filas)
{
    QStringList columnas = {m.columnaClave, m.columnaDescripcion};
    for (const auto& p : m.propias) columnas << p.columna;
    columnas << m.columnaIndicador;
    QStringList marcas;
    for (int i = 0; i < columnas.size(); ++i) marcas << QStringLiteral("?");
    for (const QVariantList& f : filas)
        ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(m.tabla, columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                                     f),
                  1);
}

QStringList BaseCatalogos::Tabla(const MiembroCatalogo& m, sql::ConexionRef c)
{
    if (!c) c = con;
    QStringList columnas = {m.columnaClave, m.columnaDescripcion};
    for (const auto& p : m.propias) columnas << p.columna;
    columnas << m.columnaIndicador;
    const auto rs = c->Ejecuta(QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> 0 ORDER BY %3")
                                   .arg(columnas.join(QStringLiteral(", ")), m.tabla, m.columnaClave));
    QStringList filas;
    // An empty list would look like an empty table, so a failed query returns a text that no
    // stored row produces.
    if (!rs) return {QStringLiteral("<error>")};
    for (; !rs->EOF_(); rs->MoveNext()) {
        QStringList v = {TextoValor(rs->Campo(0)), TextoValor(rs->Campo(1))};
        // Own columns start at field 2, after key and description, and the flag is the last field:
        // with one own column they are fields 2 and 3.
        for (size_t i = 0; i < m.propias.size(); ++i) v << TextoNumero(Moneda::DeDoble(NuloADoble(rs->Campo(2 + int(i)))).ADoble());
        v << (NuloABooleano(rs->Campo(columnas.size() - 1)) ? QStringLiteral("1") : QStringLiteral("0"));
        filas << v.join(QLatin1Char('|'));
    }
    return filas;
}

// The keys are fixed, so a second call on the same database would insert the same rows again. The
// unit serves for both purchase and sale.
void BaseCatalogos::Producto(int genero, int agrupador, int unidad, int impuesto, int moneda)
{
    Ejecuta(QStringLiteral(
        "INSERT INTO GEN_Linea (LIN_Clave, LIN_Descripcion) VALUES (1, 'PAPELERIA');"
        "INSERT INTO GEN_SubLinea (LIN_Clave, SLI_Clave, SLI_Descripcion) VALUES (1, 1, 'HOJAS');"
        "INSERT INTO GEN_SubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSL_Descripcion) VALUES (1, 1, 0, '');"
        "INSERT INTO GEN_SubSubSubLinea (LIN_Clave, SLI_Clave, SSL_Clave, SSS_Clave, SSS_Descripcion) "
        "VALUES (1, 1, 0, 0, '')"));
    ASSERT_EQ(con->EjecutaCambio(QStringLiteral("INSERT INTO GEN_Producto (PRD_Codigo, PRD_Descripcion, TIP_Clave, "
                                                "LIN_Clave, SLI_Clave, PRD_UnidadCompra, PRD_UnidadVenta, TII_Clave, "
                                                "TIM_Clave, AGP_Clave) VALUES ('P1', 'HOJA CARTA', ?, 1, 1, ?, ?, ?, ?, ?)"),
                                 {genero, unidad, unidad, impuesto, moneda, agrupador}),
              1)
        << (con->Errors().isEmpty() ? std::string() : con->Errors().first().descripcion.toStdString());
}

std::unique_ptr<Estacion> BaseCatalogos::Abre(const MiembroCatalogo& m, bool cargar)
{
    auto e = std::make_unique<Estacion>(m, con);
    if (cargar) e->ctl->Carga();
    return e;
}

}  // namespace provexa::pruebas
