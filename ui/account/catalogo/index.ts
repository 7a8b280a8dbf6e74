// The catalogue screen the shell mounts on the "comprar" route, its back-action
// hand-off type, and the catalogue reads (the add-on dialog uses the features).
export { TelaCatalogo } from './Catalogo';
export * from './catalogo';
export { consultaFeatures, consultaPlanos, FRESCO_CATALOGO_MS } from './consultas';
