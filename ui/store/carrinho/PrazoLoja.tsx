import { useEffect, useId, useState } from 'preact/hooks';
import { LinhaStatus, Secao, useAcao } from '../../kit';
import { gravarConfigLoja, TEXTO_LOJA_CONFLITO } from '../config/config';
import { useConfigLoja } from '../config/useConfigLoja';
import { conferirPrazo, PRAZOS, prazoGuardado, TEXTO_PRAZO_SALVO } from './prazo';

interface Props {
  assinatura: string;
  qual: keyof typeof PRAZOS;
}

/** A store-wide deadline: the stored minutes (placeholder while unset), "Desfazer" and "Salvar prazo" once edited. */
export function PrazoLoja({ assinatura, qual }: Props) {
  const def = PRAZOS[qual];
  const { config, erro } = useConfigLoja(assinatura);
  const acao = useAcao();
  const id = useId();
  const guardado = config ? prazoGuardado(config.config, def.campo) : null;
  const textoGuardado = guardado === null ? '' : String(guardado);
  const [texto, setTexto] = useState<string | null>(null);
  const editado = texto !== null && texto !== textoGuardado;

  // A re-read that brings the typed value back ends the edit.
  useEffect(() => {
    if (texto === textoGuardado) setTexto(null);
  }, [textoGuardado]);

  const salvar = async () => {
    if (!config || texto === null) return;
    const r = conferirPrazo(texto);
    if ('erro' in r) {
      acao.falhar(r.erro);
      return;
    }
    if (
      await acao.rodar(
        () =>
          gravarConfigLoja(
            assinatura,
            config.version,
            { [def.campo]: r.minutos },
            TEXTO_LOJA_CONFLITO,
          ),
        TEXTO_PRAZO_SALVO,
      )
    )
      setTexto(null);
  };

  return (
    <Secao
      rotulo={def.secao}
      descricao="Vale pra loja toda. Um painel pode ter o dele, nas opções do painel."
      guia={`prazo-${qual}`}
    >
      <div class="campo-linha prazo-loja">
        <label class="campo-rotulo" for={id}>
          {def.rotulo}
        </label>
        <div class="prazo-loja-linha">
          <input
            id={id}
            class="campo campo-numero"
            type="number"
            inputMode="numeric"
            min={1}
            max={10080}
            step={1}
            placeholder={String(def.padrao)}
            value={texto ?? textoGuardado}
            disabled={!config}
            onInput={(e) => setTexto(e.currentTarget.value)}
          />
          <span>
            {def.depois}
            {guardado === null ? ` (padrão: ${def.padrao})` : ''}
          </span>
        </div>
        {editado ? (
          <div class="prazo-loja-acoes">
            <button
              type="button"
              class="botao"
              disabled={acao.ocupado}
              onClick={() => {
                acao.limpar();
                setTexto(null);
              }}
            >
              Desfazer
            </button>
            <button
              type="button"
              class="botao botao-primario"
              disabled={acao.ocupado}
              aria-busy={acao.ocupado}
              onClick={() => void salvar()}
            >
              Salvar prazo
            </button>
          </div>
        ) : null}
      </div>
      <LinhaStatus erro={acao.erro ?? erro} sucesso={acao.sucesso} />
    </Secao>
  );
}
