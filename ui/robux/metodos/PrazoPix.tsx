import { useId, useState } from 'preact/hooks';
import { api, CODIGO_CONFLITO, ErroApi, guardar, useConsulta } from '../../core';
import { CampoLinha, LinhaStatus, Secao, useAcao } from '../../kit';
import { caminhoKd, consultaPrecosRobux } from '../consultas';
import { lerPrazoPix, TEXTO_PRAZO_INVALIDO, textoDoPrazo } from '../preco/campos';

/** "Prazo do PIX" of a Robux bot: how long a PIX charge lives. */
export function PrazoPix({ assinatura }: { assinatura: string }) {
  const settings = useConsulta(consultaPrecosRobux, [assinatura], { fresco: 0 });
  const [editado, setEditado] = useState<string | null>(null);
  const acao = useAcao();
  const id = useId();
  const guardado = textoDoPrazo(settings.dados?.timeoutComQrMin);
  const valor = editado ?? guardado;

  const salvar = () => {
    const n = lerPrazoPix(valor);
    if (n === null) {
      acao.falhar(TEXTO_PRAZO_INVALIDO);
      return;
    }
    void acao.rodar(async () => {
      try {
        await api('PATCH', caminhoKd(assinatura, '/settings'), {
          ...settings.dados,
          timeoutComQrMin: n,
        });
      } catch (e) {
        if (e instanceof ErroApi && (e.status === 409 || e.codigo === CODIGO_CONFLITO)) {
          const novo = await consultaPrecosRobux.carregar(assinatura).catch(() => undefined);
          if (novo) guardar(consultaPrecosRobux.chave(assinatura), novo);
          setEditado(null);
          throw new Error('Alguém salvou antes de você. Recarreguei — tente de novo.', {
            cause: e,
          });
        }
        throw e;
      }
      await settings.recarregar();
      setEditado(null);
    }, 'Prazo do PIX salvo. Vale nos próximos PIX.');
  };

  return (
    <Secao
      rotulo="Prazo do PIX"
      descricao="Quanto tempo o cliente tem pra pagar. Depois disso o QR vence e o carrinho fecha."
      guia="prazo-pix-robux"
    >
      <CampoLinha rotulo="PIX vence depois de" para={id}>
        <input
          id={id}
          class="campo campo-numero-robux"
          type="number"
          min={5}
          max={60}
          placeholder="30"
          disabled={settings.dados === undefined}
          value={valor}
          onInput={(e) => setEditado(e.currentTarget.value)}
        />{' '}
        <span>minutos. De 5 a 60 (padrão: 30).</span>
      </CampoLinha>
      {editado !== null && editado !== guardado ? (
        <div class="robux-acoes">
          <button
            type="button"
            class="botao"
            onClick={() => setEditado(null)}
            disabled={acao.ocupado}
          >
            Desfazer
          </button>
          <button
            type="button"
            class="botao botao-primario"
            onClick={salvar}
            disabled={acao.ocupado}
            aria-busy={acao.ocupado}
          >
            Salvar prazo
          </button>
        </div>
      ) : null}
      <LinhaStatus erro={acao.erro} sucesso={acao.sucesso} />
    </Secao>
  );
}
