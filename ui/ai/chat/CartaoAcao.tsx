/** An action card: the model proposes, the owner confirms what the app will send. */
import type { RegistroAssinatura } from '../../core';
import { descricaoDoEnvio, envioDaAcao, textoBotao } from './acoes';
import { textoDe } from './cartoes';
import type { CartaoAcao as Cartao } from './conversas';
import type { Escopo } from './escopo';
import { chaveDoCartao, confirmarAcao, estadosAcao, mudarEstado } from './estadoAcoes';

interface Props {
  cartao: Cartao;
  conversa: string;
  criadoEm: number | undefined;
  indice: number;
  escopo: Escopo;
  bots: readonly RegistroAssinatura[];
}

export function CartaoAcao({ cartao, conversa, criadoEm, indice, escopo, bots }: Props) {
  const chave = chaveDoCartao(conversa, criadoEm, indice);
  const estado = estadosAcao.value.get(chave);
  const botao = textoBotao(cartao);
  const resumo = Array.isArray(cartao.resumo)
    ? cartao.resumo.map(textoDe).filter((l) => l !== '')
    : [];
  const loja = textoDe(cartao.loja);
  const aviso = textoDe(cartao.aviso);
  const envio =
    estado?.estado === 'confirmando'
      ? envioDaAcao(cartao, escopo, bots, criadoEm, Date.now())
      : null;
  const confirmar = () => void confirmarAcao(chave, cartao, escopo, bots, criadoEm);

  return (
    <section class="ia-cartao ia-acao" data-estado={estado?.estado ?? 'nenhum'}>
      <header class="ia-cartao-topo">
        <span class="ia-cartao-titulo">
          {textoDe(cartao.rotulo)}
          {loja !== '' && <span class="ia-sutil"> · {loja}</span>}
        </span>
      </header>
      {resumo.length > 0 && (
        <ul class="ia-acao-resumo">
          {resumo.map((l, i) => (
            <li key={i}>{l}</li>
          ))}
        </ul>
      )}
      {aviso !== '' && <p class="ia-acao-aviso">{aviso}</p>}
      {estado?.estado === 'confirmando' ? (
        <div class="ia-acao-confirmar" role="group" aria-label="Confirmar">
          <p>Tem certeza? Isso não dá pra desfazer.</p>
          {envio && !('erro' in envio) && (
            <p class="ia-acao-envio">{descricaoDoEnvio(cartao, envio, bots)}</p>
          )}
          <div class="ia-acao-botoes">
            <button type="button" class="botao botao-primario" onClick={confirmar} data-autofoco>
              Sim, {botao.toLowerCase()}
            </button>
            <button type="button" class="botao" onClick={() => mudarEstado(chave, undefined)}>
              Cancelar
            </button>
          </div>
        </div>
      ) : (
        <div class="ia-acao-botoes">
          {estado?.estado === 'feito' ? (
            <span class="ia-acao-feito">Feito</span>
          ) : (
            <button
              type="button"
              class="botao botao-primario"
              disabled={estado?.estado === 'enviando'}
              onClick={() => mudarEstado(chave, { estado: 'confirmando' })}
            >
              {estado?.estado === 'enviando' ? 'Enviando…' : botao}
            </button>
          )}
          {estado?.estado === 'erro' && (
            <p class="ia-erro" role="alert">
              {estado.mensagem}
            </p>
          )}
        </div>
      )}
    </section>
  );
}
