/*
 * Builds purchasing rows with chosen dates, people and links, and captures what the reports print.
 * A test first stores its requests, quotations and orders through the insert helpers, tying them
 * together by repeating the same folios and numbers, and then runs a report. The global printer is
 * pointed at a PDF in a temporary folder during SetUp and released in TearDown. The output can
 * then be read in two ways: as text extracted from the PDF, which consumes the file, or as the
 * character grid of the document the printer holds in memory.
 */
#pragma once
// Requests with their quotations and orders for the tracking and timing reports, and the report
// printer writing to a PDF file that the tests read back with pdftotext.

#include <QProcess>
#include <QTemporaryDir>
#include <QTime>

#include "core/parametros.h"
#include "core/sesion.h"
#include "requests/base_solicitudes.h"
#include "support/texto_pagina.h"

namespace provexa::pruebas {

class PruebaGestionesInforme : public PruebaSolicitudes {
protected:
    void SetUp() override
    {
        PruebaSolicitudes::SetUp();
        // A fatal failure or skip in the base SetUp only returns from that function, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Global state that outlives a test; resetting it keeps the segments set by an earlier
        // test from reaching this one.
        gSegmentosProducto = {};
        DBINSGRAL().CIANOM = QStringLiteral("MUNICIPIO DE PRUEBA");
        ASSERT_TRUE(carpetaPdf_.isValid());
        pdf_ = carpetaPdf_.filePath(QStringLiteral("informe.pdf"));
        gImpresora.EstableceDestino(std::make_shared<impresion::DestinoPdf>(pdf_));
    }
    void TearDown() override
    {
        // Runs even when SetUp stopped early. The printer is global, so it must let go of the PDF
        // target before the fixture and its temporary folder are destroyed.
        gImpresora.EstableceDestino(nullptr);
        PruebaSolicitudes::TearDown();
    }

    // Values for one request header; its lines are stored separately with LineaDeInforme. Dates
    // left invalid in elaborada or inicioCompras become Null columns, while numbers left at 0 are
    // stored as 0.
    struct SolicitudInforme {
        int folio = 0, situacion = 2, tipo = 1;
        QDateTime elaborada{};       // SMSC_HoraElab, its date SMSC_FechaElab and SMSC_FechaSolMA
        // Stored at midnight in SMSC_FechaSituac and at a fixed 12:00 in SMSC_HoraSituac, so a
        // test can choose the day but not the hour.
        QDate fechaSituacion{};
        QString recibio{};
        // Links to the other documents: consecCOM must repeat the one in CotizacionInforme, and
        // folioORC the folio given to OrdenDeInforme.
        int consecCOM = 0, folioORC = 0, proveedor = 0;
        QDateTime inicioCompras{};  // SMSC_FechaREC / SMSC_HoraREC
        // Above 0 it also sets the SMSC_Concentrado flag: 45 stores flag 1 and folio 45, while 0
        // stores 0 in both.
        int concentrado = 0;      // the concentrate's folio
        int direccion = 3, subdireccion = 0;
    };
    void SolicitudDeInforme(const SolicitudInforme& s)
    {
        // Drops the time for the date columns: 2 May 10:30 is stored as 2 May 00:00, while the
        // matching hour column takes the full value. An invalid date gives Null.
        const auto fecha = [](const QDateTime& d) { return d.isValid() ? QVariant(QDateTime(d.date(), QTime(0, 0))) : QVariant(); };
        Inserta(QStringLiteral("COM_SolicMaterialC"),
                {{QStringLiteral("SMSC_Consecutivo"), s.folio},
                 {QStringLiteral("SMSC_Situacion"), s.situacion},
                 {QStringLiteral("SMSC_Tipo1SolMA"), s.tipo},
                 {QStringLiteral("SMSC_Tipo2SolMA"), 2},
                 {QStringLiteral("SMSC_FechaSolMA"), fecha(s.elaborada)},
                 {QStringLiteral("SMSC_FechaElab"), fecha(s.elaborada)},
                 {QStringLiteral("SMSC_HoraElab"), s.elaborada.isValid() ? QVariant(s.elaborada) : QVariant()},
                 {QStringLiteral("SMSC_FechaSituac"), QDateTime(s.fechaSituacion, QTime(0, 0))},
                 {QStringLiteral("SMSC_HoraSituac"), QDateTime(s.fechaSituacion, QTime(12, 0))},
                 {QStringLiteral("SMSC_Recibio"), s.recibio},
                 {QStringLiteral("SMSC_ConsecCOM"), s.consecCOM},
                 {QStringLiteral("SMSC_FolioORC"), s.folioORC},
                 {QStringLiteral("PRO_Clave"), s.proveedor},
                 {QStringLiteral("SMSC_FechaREC"), fecha(s.inicioCompras)},
                 {QStringLiteral("SMSC_HoraREC"), s.inicioCompras.isValid() ? QVariant(s.inicioCompras) : QVariant()},
                 {QStringLiteral("SMSC_Concentrado"), s.concentrado > 0 ? 1 : 0},
                 {QStringLiteral("SMSC_FolioConcentra"), s.concentrado},
                 {QStringLiteral("DYD_ClaveDire"), s.direccion},
                 {QStringLiteral("DYD_ClaveDepa"), 1},
                 {QStringLiteral("SDD_ClaveSubDire"), s.subdireccion}});
    }
    // The folio must be that of the request header, and renglon tells apart the lines under it.
    void LineaDeInforme(int folio, int renglon, const QString& producto, const QString& descripcion, double cantidad,
                        const QString& estatus = {})
    {
        Inserta(QStringLiteral("COM_SolicMaterialD"), {{QStringLiteral("SMSC_Consecutivo"), folio},
                                                       {QStringLiteral("SMSD_Renglon"), renglon},
                                                       {QStringLiteral("PRD_Codigo"), producto},
                                                       {QStringLiteral("SMSD_Descripcion"), descripcion},
                                                       {QStringLiteral("SMSD_Cantidad"), cantidad},
                                                       {QStringLiteral("SMSD_Estatus"), estatus}});
    }
    struct CotizacionInforme {
        // The group is fixed at 1, so quotations sharing a consecCOM need different values of
        // numero.
        int consecCOM = 0, numero = 1, proveedor = 1, folioSolicitud = 0;
        QDateTime elaborada{};
        // Stored apart from the cuadro date, so a quotation can be flagged while its chart still
        // has no date.
        bool enCuadro = true;
        QDateTime cuadro{};  // invalid: not made
        QString elaboro{};
        QDateTime cotizada{};
        QString cotizo{};
        int orden = 0;
    };
    void CotizacionDeInforme(const CotizacionInforme& c)
    {
        const auto fecha = [](const QDateTime& d) { return d.isValid() ? QVariant(QDateTime(d.date(), QTime(0, 0))) : QVariant(); };
        // Keeps date and time together for the hour columns, with Null for an invalid value, so an
        // unfinished step has both its columns empty.
        const auto hora = [](const QDateTime& d) { return d.isValid() ? QVariant(d) : QVariant(); };
        Inserta(QStringLiteral("COM_SolicCOTC"), {{QStringLiteral("SMSC_ConsecCOM"), c.consecCOM},
                                                  {QStringLiteral("SCOC_Grupo"), 1},
                                                  {QStringLiteral("SCOC_Numero"), c.numero},
                                                  {QStringLiteral("PRO_Clave"), c.proveedor},
                                                  {QStringLiteral("SMSC_Consecutivo"), c.folioSolicitud},
                                                  {QStringLiteral("SCOC_FechaELAB"), fecha(c.elaborada)},
                                                  {QStringLiteral("SCOC_HoraELAB"), hora(c.elaborada)},
                                                  {QStringLiteral("SCOC_SenCuadro"), c.enCuadro ? 1 : 0},
                                                  {QStringLiteral("SCOC_FechaCuadro"), fecha(c.cuadro)},
                                                  {QStringLiteral("SCOC_HoraCuadro"), hora(c.cuadro)},
                                                  {QStringLiteral("SCOC_ElabCuadro"), c.elaboro},
                                                  {QStringLiteral("SCOC_FechaCOT"), fecha(c.cotizada)},
                                                  {QStringLiteral("SCOC_HoraCOT"), hora(c.cotizada)},
                                                  {QStringLiteral("SCOC_Cotizo"), c.cotizo},
                                                  {QStringLiteral("SMSC_FolioORC"), c.orden}});
    }
    // Repeat the consecCOM and numero of the quotation header; both helpers write group 1, which
    // completes the match.
    void LineaCotizacionDeInforme(int consecCOM, int numero, int renglon, const QString& producto, const QString& descripcion,
                                  double cantidad)
    {
        Inserta(QStringLiteral("COM_SolicCOTD"), {{QStringLiteral("SMSC_ConsecCOM"), consecCOM},
                                                  {QStringLiteral("SCOC_Grupo"), 1},
                                                  {QStringLiteral("SCOC_Numero"), numero},
                                                  {QStringLiteral("SCOC_Renglon"), renglon},
                                                  {QStringLiteral("PRD_Codigo"), producto},
                                                  {QStringLiteral("SMSD_Descripcion"), descripcion},
                                                  {QStringLiteral("SCOC_Cantidad"), cantidad}});
    }
    // The supplier is always 1. The date column is cut from hora with no Null fallback, so pass a
    // valid date and time.
    void OrdenDeInforme(int folio, const QDateTime& hora, int tipo = 1, int entregar = 1)
    {
        Inserta(QStringLiteral("COM_OrdenCOMPRA"), {{QStringLiteral("SMSC_FolioORC"), folio},
                                                    {QStringLiteral("PRO_Clave"), 1},
                                                    {QStringLiteral("ORDC_FechaELAB"), QDateTime(hora.date(), QTime(0, 0))},
                                                    {QStringLiteral("ORDC_HoraELAB"), hora},
                                                    {QStringLiteral("ORDC_TipoORDEN"), tipo},
                                                    {QStringLiteral("ORDC_EntregarEN"), entregar}});
    }

    // Turns false again once LineasPdfInforme has read the file, until something else is printed.
    bool HayPdfInforme() const { return QFile::exists(pdf_); }

    // The printed text read back from the PDF, one entry per non-empty line with its blanks
    // collapsed; the file is removed so the next printout starts afresh.
    QStringList LineasPdfInforme()
    {
        QStringList r;
        if (!HayPdfInforme()) return r;
        QProcess p;
        // The layout option keeps the cells of a printed row on one text line, and the final dash
        // sends the text to standard output.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf_, QStringLiteral("-")});
        // Waits up to 30 seconds; a failure here is not fatal, so the list is still built from
        // whatever was received.
        EXPECT_TRUE(p.waitForFinished(30000)) << "pdftotext did not run";
        for (const QString& l : QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            // Also strips the form feed that pdftotext puts between pages, so page breaks leave no
            // trace in the list.
            const QString s = l.simplified();
            if (!s.isEmpty()) r << s;
        }
        QFile::remove(pdf_);
        return r;
    }

    // The lines of the last document on the character grid, all pages, trailing blanks removed.
    static QStringList RejillaInforme()
    {
        // Reads the printer's in-memory document, not the PDF, so it still works after
        // LineasPdfInforme has removed the file. Pages follow one another with no separator.
        QStringList r;
        for (const auto& pagina : gImpresora.UltimoDocumento().paginas)
            for (QString l : impresion::TextoDePagina(pagina)) {
                while (l.endsWith(QLatin1Char(' '))) l.chop(1);
                // Blank rows are kept as empty strings, so positions in the list still match rows
                // of the grid.
                r << l;
            }
        return r;
    }

    // Deletes the folder and anything left in it when the fixture is destroyed, which happens
    // after TearDown.
    QTemporaryDir carpetaPdf_;
    QString pdf_;
};

}  // namespace provexa::pruebas
