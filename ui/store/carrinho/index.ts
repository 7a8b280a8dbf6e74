// Page "Carrinho", and the store sections other pages show: the PIX deadline on
// the payment page and "Comandos públicos" on the automations page.
import type { DescritorTela } from '../../core';
import { Carrinho, ComandosPublicos, PrazoPix } from './Carrinho';

export const telaCarrinho: DescritorTela = {
  pagina: 'carrinho',
  Tela: Carrinho,
  encaixes: [
    { pagina: 'pagamento', nome: 'prazo-pix', Secao: PrazoPix },
    { pagina: 'automacoes', nome: 'comandos-publicos', Secao: ComandosPublicos },
  ],
};
