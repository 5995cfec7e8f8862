/*
 * Builds the whole form state for one receipt mode and returns it as a value. Each builder copies
 * the toolbar it is given, runs EstadoLimpio and then overrides what its mode needs. That order
 * matters, because the clear turns Baja and Cambio on and replaces the column list. Buttons a
 * builder does not write keep the state they came with.
 */
#include "inventory/receipts/estado_entrada.h"

namespace provexa::entradas {

using ui::BotonBarra;

void PonConjuntoNavegacion(ui::EstadoBarra& barra, bool valor)
{
    for (BotonBarra b : {BotonBarra::Alta, BotonBarra::Anterior, BotonBarra::Baja, BotonBarra::Localizar,
                         BotonBarra::Cambio, BotonBarra::Fin, BotonBarra::Inicio, BotonBarra::Siguiente})
        barra.EscribeUp(b, valor);
}

void EstadoLimpio(EstadoEntrada& s)
{
    s.frame5 = false;
    s.procesar = true;
    s.barra.EscribeUp(BotonBarra::Baja, true);
    s.barra.EscribeUp(BotonBarra::Cambio, true);
    s.gastos = true;
    s.columnas = {{col::kAlmacen, true}, {col::kRecibido, false}, {col::kCosto, false}};
}

EstadoEntrada EstadoDeEstatus(const EntradaCompra& e, const ui::EstadoBarra& barra)
{
    EstadoEntrada s;
    s.barra = barra;
    EstadoLimpio(s);
    for (int k = 0; k < 6; ++k) s.campos[size_t(campo::kPrimerDescuento + k)] = e.descuentoHabilitado[size_t(k)];
    const bool cerrada = e.estatus == QLatin1String("A") || e.estatus == QLatin1String("B");
    if (cerrada) {
        // "A" shows frame5 and keeps Baja available; "B" shows mensajeBAJA and turns Baja off,
        // since the receipt is already cancelled.
        const bool procesada = e.estatus == QLatin1String("A");
        s.barra.EscribeUp(BotonBarra::Cambio, false);
        s.barra.EscribeUp(BotonBarra::Baja, procesada);
        s.frame5 = procesada;
        s.mensajeBAJA = !procesada;
        s.procesar = false;
        s.imprimir = true;
        s.rejilla = false;
        // These locks are appended after the clear's, so kRecibido and kCosto appear twice, first
        // open and then locked. The list has to be applied in order for the lock to win.
        for (int c :
             {col::kAlmacen, col::kProducto, col::kRecibido, col::kCosto, col::kPorDescuento, col::kPrecioVenta})
            s.columnas.emplace_back(c, true);
        for (int i : {1, 2, 3, 20, 22}) s.campos[size_t(i)] = false;
        for (int i = campo::kFlete; i < campo::kPrimerDescuento; ++i) s.campos[size_t(i)] = false;
        s.gastos = false;
        return s;
    }
    // Set to true explicitly, because an empty entry would leave a field that a closed receipt
    // disabled as it was.
    for (int i : {1, 2, 3, 20, 22}) s.campos[size_t(i)] = true;
    // Import and customs-agency expenses belong to foreign suppliers only.
    for (int i = 10; i <= 13; ++i) s.campos[size_t(i)] = e.proveedorExtranjero;
    return s;
}

EstadoEntrada EstadoVacio(const ui::EstadoBarra& barra)
{
    EstadoEntrada s;
    s.barra = barra;
    EstadoLimpio(s);
    s.mensajeALTA = true;
    // Has to follow EstadoLimpio, which turned Baja and Cambio on.
    PonConjuntoNavegacion(s.barra, false);
    s.barra.EscribeUp(BotonBarra::Otro, true);
    s.barra.EscribeUp(BotonBarra::Cerrar, true);
    s.barra.EscribeViCANCELAR(false);
    s.procesar = false;
    s.imprimir = false;
    return s;
}

// Differs from EstadoAlta only in Otro, which is off here and on there.
EstadoEntrada EstadoNuevaTecleada(const ui::EstadoBarra& barra)
{
    EstadoEntrada s;
    s.barra = barra;
    EstadoLimpio(s);
    s.mensajeALTA = true;
    s.procesar = false;
    s.imprimir = false;
    s.barra.EscribeViCANCELAR(true);
    s.barra.EscribeUp(BotonBarra::Guardar, false);
    PonConjuntoNavegacion(s.barra, false);
    s.barra.EscribeUp(BotonBarra::Otro, false);
    return s;
}

EstadoEntrada EstadoAlta(const ui::EstadoBarra& barra)
{
    EstadoEntrada s;
    s.barra = barra;
    EstadoLimpio(s);
    s.mensajeALTA = true;
    s.procesar = false;
    s.imprimir = false;
    s.barra.EscribeUp(BotonBarra::Guardar, false);
    PonConjuntoNavegacion(s.barra, false);
    s.barra.EscribeUp(BotonBarra::Otro, true);
    s.barra.EscribeViCANCELAR(true);
    return s;
}

}  // namespace provexa::entradas
