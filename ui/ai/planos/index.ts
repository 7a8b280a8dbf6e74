// What the rest of the AI folder and the shell use from plans and usage.
export { Planos } from './Planos';
export { TelaPlanosIa } from './TelaPlanosIa';
export { SeloPlano } from './SeloPlano';
export { PlanoEUso } from './PlanoEUso';
