import { useId, useState } from 'preact/hooks';
import { salvarRuntime } from '../../account';
import { Dialogo, Interruptor, LinhaStatus, Segmentos, useAcao } from '../../kit';
import {
  lerPix,
  MAX_CIDADE_RECEBEDOR,
  MAX_NOME_RECEBEDOR,
  mudancaPix,
  TIPOS_CHAVE,
  type FormPix,
} from './bancos';
import { CaixaSegredo } from './DialogoBanco';

interface Props {
  assinatura: string;
  runtime: unknown;
  botOnline: boolean;
  aoConcluir: (texto: string) => void;
  aoFechar: () => void;
}

/** "PIX manual": the key, its type and who receives. The key box is always empty on opening. */
export function DialogoPix({ assinatura, runtime, botOnline, aoConcluir, aoFechar }: Props) {
  const pix = lerPix(runtime);
  const [form, setForm] = useState<FormPix>(() => ({
    ligado: pix.enabled,
    // With no stored type the first one is offered, so the choice is reachable by keyboard.
    tipo: pix.tipo ?? 'cpf',
    chave: '',
    nome: pix.nome ?? '',
    cidade: pix.cidade ?? '',
  }));
  const acao = useAcao();
  const id = useId();
  const mudar = (parte: Partial<FormPix>) => setForm((f) => ({ ...f, ...parte }));

  const salvar = () => {
    const m = mudancaPix(pix, form);
    if (!m.ok) {
      acao.falhar(m.erro);
      return;
    }
    void acao
      .rodar(async () => {
        try {
          const { pix_key_type, ...resto } = m.mudanca;
          await salvarRuntime(
            assinatura,
            runtime,
            pix_key_type === null ? resto : { ...resto, pix_key_type },
          );
        } finally {
          // A typed key never stays on screen after it was sent.
          mudar({ chave: '' });
        }
      })
      .then((ok) => {
        if (ok)
          aoConcluir(botOnline ? 'PIX salvo.' : 'PIX salvo. O bot aplica quando ficar online.');
      });
  };

  return (
    <Dialogo
      titulo="PIX manual"
      aoFechar={aoFechar}
      classe="dialogo-pix"
      rodape={
        <>
          <button type="button" class="botao" onClick={aoFechar}>
            Cancelar
          </button>
          <button
            type="button"
            class="botao botao-primario"
            disabled={acao.ocupado}
            aria-busy={acao.ocupado}
            onClick={salvar}
          >
            {acao.ocupado ? 'Salvando…' : 'Salvar'}
          </button>
        </>
      }
    >
      <p>O bot mostra a sua chave e o QR Code pro cliente; você confere se o dinheiro caiu.</p>
      <div class="robux-linha">
        <span class="robux-linha-texto">
          <strong>Ligado</strong>
          <span class="robux-linha-detalhe">
            {form.ligado
              ? 'O cliente vê o PIX com a sua chave.'
              : 'Desligado: o bot não oferece esse jeito de pagar.'}
          </span>
        </span>
        <Interruptor ligado={form.ligado} rotulo="Ligado" aoMudar={(v) => mudar({ ligado: v })} />
      </div>
      <div class="robux-campo-dialogo">
        <span>Tipo da chave</span>
        <Segmentos
          rotulo="Tipo da chave"
          opcoes={TIPOS_CHAVE}
          valor={form.tipo}
          aoEscolher={(v) => mudar({ tipo: v })}
        />
      </div>
      <div class="robux-campo-dialogo">
        <label for={`${id}-chave`}>Chave PIX</label>
        <CaixaSegredo
          id={`${id}-chave`}
          mascarado={false}
          valor={form.chave}
          placeholder={pix.temChave ? 'Nova chave (opcional)' : 'Sua chave'}
          aoMudar={(v) => mudar({ chave: v })}
        />
        {pix.temChave ? (
          <p class="campo-dica">
            Já cadastrada ({pix.chaveMascarada || 'escondida'}). Deixe em branco pra manter.
          </p>
        ) : null}
      </div>
      <div class="robux-campo-dialogo">
        <label for={`${id}-nome`}>Nome de quem recebe</label>
        <input
          id={`${id}-nome`}
          class="campo"
          maxLength={MAX_NOME_RECEBEDOR}
          value={form.nome}
          onInput={(e) => mudar({ nome: e.currentTarget.value.slice(0, MAX_NOME_RECEBEDOR) })}
        />
      </div>
      <div class="robux-campo-dialogo">
        <label for={`${id}-cidade`}>Cidade de quem recebe</label>
        <input
          id={`${id}-cidade`}
          class="campo"
          maxLength={MAX_CIDADE_RECEBEDOR}
          value={form.cidade}
          onInput={(e) => mudar({ cidade: e.currentTarget.value.slice(0, MAX_CIDADE_RECEBEDOR) })}
        />
      </div>
      <LinhaStatus erro={acao.erro} />
    </Dialogo>
  );
}
