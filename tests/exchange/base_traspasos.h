#pragma once
// A company database with the catalogues the loaders name (units, tax type and currency 1, the
// reserved rows, the first line), the loaders' procedures, a product code of two segments ("99 999") and a
// folder for the input files.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "assets/siembra_assets.h"
#include "catalogs/procedimientos_catalogos.h"
#include "catalogs/siembra_catalogs.h"
#include "catalogs/siembra_productos.h"
#include "core/base_nucleo.h"
#include "core/codigo_segmentado.h"
#include "core/texto_ansi.h"
#include "exchange/traspasos/procedimientos_traspasos.h"

namespace provexa::pruebas {

class PruebaTraspasos : public PruebaNucleo {
protected:
    void SetUp() override
    {
        PruebaNucleo::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        RegistraProcedimientosTraspasos();
        ASSERT_TRUE(SiembraDatosCatalogos(*con) && SiembraDatosProductos(*con) && SiembraDatosActivos(*con));
        Ejecuta(QStringLiteral("INSERT INTO GEN_Unidad (UNI_Clave, UNI_Descripcion) VALUES (1, 'PIEZA');"
                               "INSERT INTO GEN_TipoImpuesto (TII_Clave, TII_Descripcion) VALUES (1, 'IVA');"
                               "INSERT INTO GEN_TipoMoneda (TIM_Clave, TIM_Descripcion) VALUES (1, 'PESOS')"));
        int cuenta = 0;
        DivideSegmentos(QStringLiteral("99 999"), gSegmentosProducto, cuenta);
        ASSERT_TRUE(carpeta.isValid());
    }
    void TearDown() override
    {
        gSegmentosProducto = {};
        PruebaNucleo::TearDown();
    }
    // Writes the lines into `nombre` in the folder, in Windows-1252 with CR LF line ends.
    QString Archivo(const QString& nombre, const QStringList& lineas)
    {
        const QString ruta = QDir(carpeta.path()).filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : lineas) f.write(CodificaAnsi(l + QStringLiteral("\r\n")));
        return ruta;
    }
    // The same in UTF-8, for blanks Windows-1252 has no byte for (a thin space).
    QString ArchivoUtf8(const QString& nombre, const QStringList& lineas)
    {
        const QString ruta = QDir(carpeta.path()).filePath(nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& l : lineas) f.write((l + QStringLiteral("\r\n")).toUtf8());
        return ruta;
    }
    // The blanks a number of a loader's file may come padded with: a plain space, a tab, a
    // non-breaking space (byte A0 of a Windows-1252 file) and a thin space (UTF-8 only).
    static std::vector<QChar> BlancosDeRelleno()
    {
        return {QLatin1Char(' '), QLatin1Char('\t'), QChar(0x00A0), QChar(0x2009)};
    }
    QString ArchivoConBlanco(const QString& nombre, const QStringList& lineas, QChar blanco)
    {
        return blanco == QChar(0x2009) ? ArchivoUtf8(nombre, lineas) : Archivo(nombre, lineas);
    }
    // The rows of a query, each as its columns joined by "|" (marks as 1/0, Null as nothing).
    QStringList Filas(const QString& consulta, sql::ConexionRef c = {})
    {
        if (!c) c = con;
        QStringList filas;
        auto rs = c->Ejecuta(consulta);
        EXPECT_TRUE(rs) << consulta.toStdString();
        for (; rs && !rs->EOF_(); rs->MoveNext()) {
            QStringList columnas;
            for (int i = 0; i < rs->Columnas().size(); ++i) {
                const QVariant v = rs->Campo(i);
                columnas << (v.isNull()                        ? QString()
                             : v.typeId() == QMetaType::Bool ? QString::number(v.toInt())
                                                             : v.toString());
            }
            filas << columnas.join(QLatin1Char('|'));
        }
        return filas;
    }
    // A fixed-width line from (column, text) pairs, blanks between them.
    static QString Linea(std::initializer_list<std::pair<int, QString>> pares)
    {
        QString l;
        for (const auto& [columna, texto] : pares) {
            if (l.size() < columna - 1) l = l.leftJustified(columna - 1, QLatin1Char(' '));
            l = l.left(columna - 1) + texto;
        }
        return l;
    }

    QTemporaryDir carpeta;
};

}  // namespace provexa::pruebas
